/*
 * Turns a screen point into a ray, meets that ray with the element's plane, and tests the
 * resulting local point against the element's rectangle. Each public step builds on the previous
 * one.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vec2 screenPoint) {
    return camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint.x, screenPoint.y, 0}, {0, 0, 1}};
}

// The plane passes through the matrix's translation column, with its Z axis column as normal. The
// inverse matrix then undoes rotation and scale, so the result compares directly with rect().
bool RectTransformUtility::RayToLocalPoint(const Ray& ray, const Mat4& localToWorld, bool aheadOnly,
                                           Vec2& localPoint) {
    const Mat4& m = localToWorld;
    Vec3 origin{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    Vec3 normal = Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.normalized();
    float facing = Dot(ray.direction, normal);
    // Nearly parallel to the plane, the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    float distance = Dot(origin - ray.origin, normal) / facing;
    if (aheadOnly && distance < 0) return false;
    Vec3 local = m.inverse().MultiplyPoint3x4(ray.GetPoint(distance));
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
    // Without a camera the ray starts at z = 0, and an element at negative z must still be hit, so
    // only camera rays reject negative distances.
    return RayToLocalPoint(ScreenPointToRay(camera, screenPoint), rect.transform()->localToWorldMatrix(),
                           camera != nullptr, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace Engine
