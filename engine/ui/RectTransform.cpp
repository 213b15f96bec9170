/*
 * Answers size questions upward and applies positions downward. A rectangle is derived on request
 * by recursing through the parent RectTransforms to the layout root, so nothing is cached and no
 * result can go stale. Each setter stores its value and calls Layout(), which finds where to start
 * and hands over to LayoutTree(); that walk carries the parent rectangle down, sparing the upward
 * recursion for every element, and writes local positions.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

bool IsScreenRoot(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->renderMode() == CanvasRenderMode::ScreenSpace && c->isRootCanvas();
}
}  // namespace

void RectTransform::anchorMin(Vec2 v) { _anchorMin = v; Layout(); }
void RectTransform::anchorMax(Vec2 v) { _anchorMax = v; Layout(); }
void RectTransform::pivot(Vec2 v) { _pivot = v; Layout(); }
void RectTransform::sizeDelta(Vec2 v) { _sizeDelta = v; Layout(); }
void RectTransform::anchoredPosition(Vec2 v) { _anchoredPosition = v; Layout(); }

RectTransform* RectTransform::parentRectTransform() const {
    SceneObject* p = sceneObject() ? sceneObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // The walk doesn't stop at the first canvas: the last one found wins, so an element under
    // nested canvases gets the outermost.
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// A root screen-space canvas without a parent rectangle takes its size from the canvas, ignoring
// sizeDelta. Otherwise a 400 wide parent, anchors 0 to 1 and a sizeDelta of -20 give 380; with
// equal anchors the parent's share is 0 and sizeDelta is the whole size.
Vec2 RectTransform::SizeWithin(const Rect* parent) const {
    if (!parent && sceneObject() && IsScreenRoot(*sceneObject())) return sceneObject()->GetComponent<Canvas>()->size();
    Vec2 ps = parent ? parent->size() : Vec2{};
    return Mul(ps, _anchorMax - _anchorMin) + _sizeDelta;
}

bool RectTransform::ParentRect(Rect& out) const {
    RectTransform* p = parentRectTransform();
    if (!p) return false;
    out = p->rect();
    return true;
}

Rect RectTransform::rect() const {
    Rect parent;
    return RectWithin(ParentRect(parent) ? &parent : nullptr);
}

// The local origin is the pivot, so a width of 100 with pivot 0.25 spans x from -25 to 75.
Rect RectTransform::RectWithin(const Rect* parentRect) const {
    Vec2 size = SizeWithin(parentRect);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    Rect r = rect();
    Mat4 m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    corners[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    corners[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

bool RectTransform::ScreenCenter(Vec2& out) const {
    Canvas* c = canvas();
    if (!c) return false;
    Vec2 local = rect().center();
    Vec3 world = transform()->TransformPoint({local.x, local.y, 0});
    if (c->renderMode() == CanvasRenderMode::ScreenSpace) {
        out = {world.x, world.y};
        return true;
    }
    Camera* cam = c->eventCamera();
    if (!cam) return false;
    Vec3 s = cam->WorldToScreenPoint(world);
    // At zero or negative depth the centre is not in front of the camera, and its x and y would be
    // no usable screen point.
    if (s.z <= 0) return false;
    out = {s.x, s.y};
    return true;
}

void RectTransform::Layout() {
    // Setters may run before there is an object; the values are kept and OnActivate() lays them
    // out.
    if (!sceneObject()) return;
    // A child of a layout group is placed by it, so the group lays out its whole row.
    if (RectTransform* p = parentRectTransform()) {
        auto* group = p->sceneObject()->GetComponent<HorizontalLayoutGroup>();
        // The same test is repeated one level up, so nested groups start the layout from the
        // outermost of an unbroken chain.
        if (group && group->isActive()) return p->Layout();
    }
    Rect parent;
    bool hasParent = ParentRect(parent);
    LayoutTree(*sceneObject(), hasParent ? &parent : nullptr);
}

void RectTransform::LayoutTree(SceneObject& object, const Rect* parent) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        // An object without a RectTransform breaks the chain: elements below it are laid out as
        // roots.
        for (auto& child : object.children()) LayoutTree(*child, nullptr);
        return;
    }
    Rect own = rt->RectWithin(parent);
    if (parent) {
        // The pivot sits at the anchors' reference point (the anchor box point under the pivot)
        // plus the anchored position.
        Vec2 anchorPoint = rt->_anchorMin + Mul(rt->_anchorMax - rt->_anchorMin, rt->_pivot);
        // In a 400 wide parent with a centred pivot, min x is -200; anchors at 0.5 and an anchored
        // x of 30 give -200 + 200 + 30 = 30.
        Vec2 p = parent->min() + Mul(parent->size(), anchorPoint) + rt->_anchoredPosition;
        Transform* t = object.transform();
        Vec3 lp = t->localPosition();
        if (lp.x != p.x || lp.y != p.y) t->localPosition({p.x, p.y, lp.z});
    }
    if (object.children().empty()) return;
    // The group goes first, so that the descent below works with what it has set on the children.
    if (auto* group = object.GetComponent<HorizontalLayoutGroup>(); group && group->isActive()) group->Place(own);
    for (auto& child : object.children()) LayoutTree(*child, &own);
}

void RectTransform::Reflect(Reflector& r) {
    Field(r, "anchorMin", _anchorMin);
    Field(r, "anchorMax", _anchorMax);
    Field(r, "pivot", _pivot);
    Field(r, "sizeDelta", _sizeDelta);
    Field(r, "anchoredPosition", _anchoredPosition);
}

}  // namespace Engine
