/*
 * Fits an interface tree to the screen and lays it out again when needed. The setters here store a
 * value and end in Layout, which places the object's transform when the canvas is a screen-space
 * root and then hands the tree to its RectTransform. LayoutIfChanged is the cheaper way in: it
 * hashes what the layout depends on and stops when the hash equals the stored one. Activation
 * registers the canvas with the world's CanvasSystem, deactivation takes it out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/PointerEventRouter.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
bool Near(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() <= 1e-8f; }
bool Positive(Vec2 v) { return v.x > 0 && v.y > 0; }
Vec2 ScreenSize() {
    Vec2 s = World::HasCurrent() ? World::Current().screenSize() : Vec2{1, 1};
    // At least 1 on each axis, so scaleFactor stays above zero and size can divide by it.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}
}  // namespace

void Canvas::renderMode(CanvasRenderMode v) { _renderMode = v; Layout(); }
void Canvas::referenceResolution(Vec2 v) {
    if (Positive(v)) _referenceResolution = v;
    Layout();
}
void Canvas::landscapeReferenceResolution(Vec2 v) {
    // Zero is let through because it switches the landscape design off; a half-set value such as
    // 1920x0 is ignored and the old one kept.
    if (Positive(v) || v == Vec2{}) _landscapeReferenceResolution = v;
    Layout();
}
void Canvas::match(CanvasMatch v) { _match = v; Layout(); }

bool Canvas::landscape() const {
    if (_renderMode == CanvasRenderMode::WorldSpace || !Positive(_landscapeReferenceResolution)) return false;
    Vec2 s = ScreenSize();
    return s.x > s.y;
}

// With a 1080x1920 reference on a 540x1200 screen, byWidth is 0.5 and byHeight 0.625. Expand takes
// 0.5, so the whole reference area fits and size gives 1080x2400.
float Canvas::scaleFactor() const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return 1;
    Vec2 s = ScreenSize();
    const Vec2 reference = landscape() ? _landscapeReferenceResolution : _referenceResolution;
    const float byWidth = s.x / reference.x, byHeight = s.y / reference.y;
    switch (_match) {
        case CanvasMatch::Width: return byWidth;
        case CanvasMatch::Height: return byHeight;
        case CanvasMatch::Expand: return std::min(byWidth, byHeight);
    }
    return byWidth;
}

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

Camera* Canvas::eventCamera() const {
    if (_renderMode == CanvasRenderMode::ScreenSpace) return nullptr;
    if (Camera* c = _worldCamera.get()) return c;
    return Camera::main();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (SceneObject* o = sceneObject() ? sceneObject()->parent() : nullptr; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return sceneObject() ? sceneObject()->GetComponent<RectTransform>() : nullptr; }

void Canvas::Layout() {
    if (!sceneObject()) return;
    RectTransform* rt = rectTransform();
    if (_renderMode == CanvasRenderMode::ScreenSpace && isRootCanvas()) {
        float s = scaleFactor();
        Vec2 px = ScreenSize();
        Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
        Transform* t = transform();
        // The position is the pivot's: a centred pivot on a 540x960 screen goes to (270, 480),
        // which leaves the lower-left corner at the origin.
        Vec3 position{pivot.x * px.x, pivot.y * px.y, 0};
        if (!Near(t->position(), position)) t->position(position);
        if (Angle(t->rotation(), Quat::identity()) > 1e-3f) t->rotation(Quat::identity());
        Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3::one();
        // Divides the parent's scale out, so the canvas ends up at s in the world: 0.5 under a
        // parent scaled by 2 becomes 0.25. A zero parent scale would divide by zero, hence the
        // plain s.
        auto over = [s](float p) { return p != 0 ? s / p : s; };
        Vec3 scale{over(ps.x), over(ps.y), over(ps.z)};
        if (!Near(t->localScale(), scale)) t->localScale(scale);
    }
    if (rt) rt->Layout();
}

std::uint64_t Canvas::LayoutStamp() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const SceneObject* root = sceneObject();
    mix(reinterpret_cast<std::uintptr_t>(root->parent()));
    if (_renderMode == CanvasRenderMode::ScreenSpace) {
        // A screen-space canvas is scaled to the window.
        const Vec2 screen = ScreenSize();
        std::uint32_t bits[2];
        std::memcpy(bits, &screen, sizeof bits);
        mix(bits[0]);
        mix(bits[1]);
    }
    // A layout root's own placement is the scene's, not the layout's (an icon row turns to the camera).
    bool rootPlaced = root->parent() && root->parent()->GetComponent<RectTransform>();
    // Below an inactive object nothing is drawn or hit: what changes there is laid out when it is
    // switched on (its flag is part of the stamp), so the walk passes it over.
    root->VisitPreOrderPruned([&](const SceneObject& o) {
        mix(reinterpret_cast<std::uintptr_t>(&o));
        // Moving a world-space root about the scene therefore does not force a new layout.
        if (&o != root || rootPlaced) mix(o.transform()->version());
        // The shift frees the lowest bit for the active flag: three children on an active object
        // give 7.
        mix(static_cast<std::uint64_t>(o.childCount()) << 1 | (o.activeSelf() ? 1 : 0));
        if (!o.activeSelf()) return false;
        // Alignment leaves the lowest bit of a component's address at zero, so it can carry the
        // active flag.
        for (auto& c : o.components()) mix(reinterpret_cast<std::uintptr_t>(c.get()) | (c->isActive() ? 1 : 0));
        return true;
    });
    return h;
}

void Canvas::LayoutIfChanged() {
    if (LayoutStamp() == _laidOutStamp) return;
    if (isRootCanvas()) Layout();
    // Hashed again, since Layout may itself have changed transform versions; keeping the earlier
    // stamp would make the next call lay out once more.
    _laidOutStamp = LayoutStamp();
}

void Canvas::OnCreate() {
    if (!sceneObject()->GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnActivate() {
    World& w = *sceneObject()->world();
    w.System<CanvasSystem>().Add(this);
    w.System<PointerEventRouter>();  // a world with a canvas routes pointer events
    Layout();
}

void Canvas::OnDeactivate() {
    if (auto* s = sceneObject()->world()->FindSystem<CanvasSystem>()) s->Remove(this);
}

// The fields are bound directly, not through the setters, so no Layout runs here.
void Canvas::Reflect(Reflector& r) {
    Field(r, "renderMode", _renderMode);
    Field(r, "sortOrder", _sortOrder);
    Field(r, "referenceResolution", _referenceResolution, Positive, "a reference resolution above 0 in both axes");
    Field(r, "landscapeReferenceResolution", _landscapeReferenceResolution, [](Vec2 v) { return Positive(v) || v == Vec2{}; },
          "a landscape reference resolution above 0 in both axes, or [0, 0] for none");
    Field(r, "match", _match);
    Field(r, "worldCamera", _worldCamera);
}

}  // namespace Engine
