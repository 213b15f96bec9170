/*
 * Converts points between world, viewport (0 to 1 across the view) and screen (pixel) space, and
 * finds the main camera of the current world. Cameras join a process-wide list on activation and
 * leave it on deactivation, and main() searches that list. The conversions rebuild their matrices
 * from the transform, lens fields and screen size on each call, so no cached matrix can go stale.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/DetailFocus.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Active cameras of every world, in activation order.
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    World* world = &World::Current();
    // The list spans worlds, hence the world check; among several cameras marked main, the
    // earliest activated wins.
    for (Camera* c : ActiveCameras())
        if (c->_isMain && c->sceneObject()->world() == world) return c;
    return nullptr;
}

void Camera::OnActivate() { ActiveCameras().push_back(this); }

void Camera::OnDeactivate() { std::erase(ActiveCameras(), this); }

void Camera::OnLateUpdate() {
    // A second camera marked main must not overwrite the view that the chosen one reports.
    if (!_isMain || main() != this) return;
    sceneObject()->world()->System<DetailFocus>().View(transform()->position(),
                                                       projectionMatrix() * worldToCameraMatrix());
}

void Camera::Reflect(Reflector& r) {
    Field(r, "orthographic", _orthographic);
    Field(r, "fieldOfView", _fieldOfView, [](float v) { return v > 0 && v < 180; }, "a field of view between 0 and 180 degrees");
    Field(r, "orthographicSize", _orthographicSize, [](float v) { return v > 0; }, "an orthographic size above 0");
    Field(r, "nearClipPlane", _near, [](float v) { return v > 0; }, "a near plane distance above 0");
    // Checked against _near, so the near plane is named first.
    Field(r, "farClipPlane", _far, [this](float v) { return v > _near; }, "a far plane beyond the near plane");
    Field(r, "clearFlags", _clearFlags);
    Field(r, "backgroundColor", _backgroundColor);
    Field(r, "isMain", _isMain);
}

Vec2 Camera::pixelSize() const {
    Vec2 s = World::HasCurrent() ? World::Current().screenSize() : Vec2{1, 1};
    // At least one pixel each way, which keeps aspect() and ScreenToWorldPoint from dividing by
    // zero.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Camera::aspect() const {
    Vec2 s = pixelSize();
    return s.x / s.y;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Unit scale, so scaling the camera's object does not distort the view.
    return Mat4::TRS(transform()->position(), transform()->rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    return _orthographic ? Mat4::Orthographic(_orthographicSize, aspect(), _near, _far)
                         : Mat4::Perspective(_fieldOfView, aspect(), _near, _far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vec3 ndc = projectionMatrix().MultiplyPoint(view);
    // z stays the view-space depth, which ViewportToWorldPoint needs to undo the projection.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // Undoes the projection of x and y at the given depth; the matrix's own entries keep both
    // directions in step.
    Mat4 p = projectionMatrix();
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    // Perspective multiplies the depth back in: viewport x 0.75 gives nx 0.5, and at depth 10 with
    // a matrix entry of 2 the view x is 2.5. At depth 0 every perspective point collapses onto the
    // camera.
    Vec3 view = _orthographic ? Vec3{(nx - p.at(0, 3)) / p.at(0, 0), (ny - p.at(1, 3)) / p.at(1, 1), z}
                              : Vec3{nx * z / p.at(0, 0), ny * z / p.at(1, 1), z};
    return Mat4::TRS(transform()->position(), transform()->rotation(), Vec3::one()).MultiplyPoint3x4(view);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Vec2 s = pixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 s = pixelSize();
    return ViewportToWorldPoint({screen.x / s.x, screen.y / s.y, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The ray starts on the near plane, not at the camera, so orthographic rays get their own
    // origins.
    Vec3 a = ScreenToWorldPoint({screen.x, screen.y, _near});
    Vec3 b = ScreenToWorldPoint({screen.x, screen.y, _far});
    return {a, (b - a).normalized()};
}

}  // namespace Engine
