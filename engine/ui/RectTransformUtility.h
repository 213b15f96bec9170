#pragma once
// Conversions between screen points and interface elements. A null camera means a screen-space
// canvas, whose world units are screen pixels.
#include "engine/core/Math.h"
#include "engine/ui/Ray.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the element's plane under a screen point, in the element's local space (origin at
    // its pivot, canvas units). False when the plane is edge-on to the view or behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);

    // The ray under a screen point: the camera's, or straight along +Z over the pixels.
    static Ray ScreenPointToRay(const Camera* camera, Vec2 screenPoint);
    // Where the ray meets the local z = 0 plane of a placement, in its local space (for walks that
    // carry the matrices down the tree). False when edge-on, or, with `aheadOnly`, behind the origin.
    static bool RayToLocalPoint(const Ray& ray, const Mat4& localToWorld, bool aheadOnly, Vec2& localPoint);
};

}  // namespace Engine
