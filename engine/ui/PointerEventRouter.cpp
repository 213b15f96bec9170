/*
 * Turns a frame's pointer input into handler calls on interface objects. PlatformEvents updates
 * the input, brings the canvases' layout up to date and passes the pointer events to Route in
 * order. On a press, Route asks Raycast for the hit object and fixes the click and drag targets
 * for the rest of that press. Moves and the release work from this stored state; the release casts
 * once more, only to decide whether it is a click.
 */
#include "engine/ui/PointerEventRouter.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {
// Inactive handlers do not count, so HandlerAbove climbs past an object whose handlers are all
// switched off.
template <class... I>
bool HasActive(const SceneObject& o) {
    for (auto& c : o.components())
        if (c->isActive() && ((As<I>(c.get()) != nullptr) || ...)) return true;
    return false;
}

// The hit object or its nearest ancestor with an active handler of one of the kinds.
template <class... I>
SceneObject* HandlerAbove(SceneObject* hit) {
    // A null hit skips the loop and gives null, so callers can pass on a raycast that found
    // nothing.
    for (SceneObject* o = hit; o; o = o->parent())
        if (HasActive<I...>(*o)) return o;
    return nullptr;
}

// Every active handler on the object; handlers may add components or end the object meanwhile.
template <class I, class F>
void Send(const Ref<SceneObject>& target, F&& call) {
    // Goes by index and reads the object and its component list anew each round, because a handler
    // may grow the list or end the object. A handler appended during the call is reached in the
    // same pass.
    for (std::size_t i = 0;; ++i) {
        SceneObject* o = target.get();
        if (!o || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        auto* h = As<I>(c);
        if (!h || !c->isActive()) continue;
        // A throwing handler is logged and the loop goes on, so the other handlers still get the
        // event and Route still finishes its bookkeeping.
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Error("pointer event on \"" + o->path() + "\" (" + TypeNameOf(typeid(*c)) + "): " + e.what());
        }
    }
}

bool IsRaycastTarget(const SceneObject& o) {
    for (auto& c : o.components()) {
        auto* g = As<const Graphic>(c.get());
        if (g && g->isActive() && g->raycastTarget()) return true;
    }
    return false;
}

// The last raycast target in pre-order is the one drawn on top. Matrices and rectangles are carried
// down rather than recomputed up the tree for every element.
void RaycastTree(SceneObject& o, const Mat4& parentWorld, const Rect* parentRect, const Ray& ray, bool aheadOnly,
                 SceneObject*& best) {
    if (!o.activeSelf()) return;
    const Transform* t = o.transform();
    Mat4 world = parentWorld * Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    auto* rt = o.GetComponent<RectTransform>();
    Rect own;
    if (rt) {
        own = rt->RectWithin(parentRect);
        Vec2 local;
        // The flag test comes first, so the ray is worked out only for elements that can be hit.
        if (IsRaycastTarget(o) && RectTransformUtility::RayToLocalPoint(ray, world, aheadOnly, local) &&
            own.Contains(local))
            best = &o;
    }
    // Children are visited whether or not this element was hit, so one that sticks out of its
    // parent's rectangle can still be hit.
    for (auto& child : o.children()) RaycastTree(*child, world, rt ? &own : nullptr, ray, aheadOnly, best);
}
}  // namespace

PointerEventRouter& PointerEventRouter::Get() { return World::Current().System<PointerEventRouter>(); }

SceneObject* PointerEventRouter::Raycast(Vec2 screenPoint, Camera** camera) {
    // Cleared first, so that a miss does not leave the caller's old value in place.
    if (camera) *camera = nullptr;
    auto* canvases = World::Current().FindSystem<CanvasSystem>();
    if (!canvases) return nullptr;
    _order.clear();
    for (Canvas* c : canvases->canvases())
        if (c->isRootCanvas()) _order.push_back(c);
    // Activation order reversed first, so that the stable sort leaves later canvases on top of ties.
    std::reverse(_order.begin(), _order.end());
    // Canvases A, B and C, activated in that order with sort orders 0, 1 and 0 and the same render
    // mode, are reversed to C, B, A and sorted to B, C, A.
    std::stable_sort(_order.begin(), _order.end(), [](const Canvas* a, const Canvas* b) {
        bool as = a->renderMode() == CanvasRenderMode::ScreenSpace, bs = b->renderMode() == CanvasRenderMode::ScreenSpace;
        if (as != bs) return as;
        return a->sortOrder() > b->sortOrder();
    });
    for (Canvas* c : _order) {
        Camera* cam = c->eventCamera();
        if (c->renderMode() == CanvasRenderMode::WorldSpace && !cam) continue;
        SceneObject* root = c->sceneObject();
        // RaycastTree applies the root's own local transform, so it must start from the parent's
        // matrix; the root's would count that transform twice.
        const Transform* parent = root->transform()->parent();
        Ray ray = RectTransformUtility::ScreenPointToRay(cam, screenPoint);
        SceneObject* best = nullptr;
        RaycastTree(*root, parent ? parent->localToWorldMatrix() : Mat4{}, nullptr, ray, cam != nullptr, best);
        if (best) {
            if (camera) *camera = cam;
            // The first canvas with a hit wins; those below it are not tried.
            return best;
        }
    }
    return nullptr;
}

void PointerEventRouter::PlatformEvents(World& world) {
    Input& input = world.System<Input>();
    input.Update(world);
    if (input.frameEvents().empty()) return;
    // Hit tests read transforms and rectangles, so the layout has to be current before the first
    // event is routed. Frames without events skip the cost.
    world.System<CanvasSystem>().Layout();
    for (const InputEvent& e : input.frameEvents())
        if (e.isPointer() && !e.debug) Route(e);
}

// Reads the stored press position and camera, so Route sets them before calling this on a press
// and clears the camera only after the last event of a release.
PointerEventData PointerEventRouter::Data(Vec2 position, Vec2 delta) const {
    PointerEventData d;
    d.position = position;
    d.delta = delta;
    d.pressPosition = _pressPosition;
    d.pressEventCamera = _pressCamera.get();
    return d;
}

void PointerEventRouter::Route(const InputEvent& e) {
    const Vec2 p = e.position;
    switch (e.type) {
        case InputEventType::PointerDown: {
            Camera* cam = nullptr;
            SceneObject* hit = Raycast(p, &cam);
            // The whole press state is replaced before any handler runs. A second press without a
            // release between simply takes over.
            _pressed = true;
            _dragging = false;
            _pressPosition = _lastPosition = _lastDragPosition = p;
            _pressCamera.reset(cam);
            _pressHit.reset(hit);
            // The targets are looked up separately and may differ: pressing a button inside a
            // draggable list gives the click to the button and the drag to the list.
            _clickTarget.reset(HandlerAbove<IPointerClickHandler>(hit));
            _dragTarget.reset(HandlerAbove<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit));
            PointerEventData d = Data(p, {});
            Send<IPointerDownHandler>(Ref<SceneObject>(HandlerAbove<IPointerDownHandler>(hit)),
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            break;
        }
        case InputEventType::PointerMove: {
            if (!_pressed) break;
            // Measured from the press, not from the last move: with the default threshold of 10, a
            // press at x 100 followed by moves to 106 and 112 starts dragging at 112.
            if (!_dragging && _dragTarget && (p - _pressPosition).magnitude() >= _dragThreshold) {
                _dragging = true;
                PointerEventData d = Data(p, p - _pressPosition);
                Send<IBeginDragHandler>(_dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            }
            if (_dragging) {
                // The move that starts the drag sends its delta twice, in OnBeginDrag and here (12
                // in the example above), so a handler should add up only one of them.
                PointerEventData d = Data(p, p - _lastDragPosition);
                _lastDragPosition = p;
                Send<IDragHandler>(_dragTarget, [&](IDragHandler& h) { h.OnDrag(d); });
            }
            _lastPosition = p;
            break;
        }
        case InputEventType::PointerUp: {
            if (!_pressed) break;
            _pressed = false;
            PointerEventData d = Data(p, p - _lastPosition);
            // Looked up at release time from the pressed object, so a handler switched off since
            // the press is passed over.
            Send<IPointerUpHandler>(Ref<SceneObject>(HandlerAbove<IPointerUpHandler>(_pressHit.get())),
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // Compares handler objects, not hits: pressing a button's icon and releasing on its
            // label still clicks. The null test keeps a press and release over nothing from
            // matching as null to null, and it runs after the up handlers, which may have ended
            // the target.
            if (!_dragging && _clickTarget && HandlerAbove<IPointerClickHandler>(Raycast(p)) == _clickTarget.get()) {
                Send<IPointerClickHandler>(_clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
                // Once per click, however many handlers the target has.
                if (_onClick) _onClick();
            }
            if (_dragging) {
                // Carries what is left since the last OnDrag: a release at 115 after a drag to 112
                // gives 3.
                PointerEventData end = Data(p, p - _lastDragPosition);
                Send<IEndDragHandler>(_dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(end); });
            }
            // Reset last, because the sends above still read the targets and the drag flag.
            _dragging = false;
            _pressHit.reset();
            _clickTarget.reset();
            _dragTarget.reset();
            _pressCamera.reset();
            break;
        }
        default: break;
    }
}

}  // namespace Engine
