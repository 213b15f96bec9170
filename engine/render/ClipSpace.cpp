/*
 * Builds the matrices that take world points and screen pixels to clip space.
 */
#include "engine/render/ClipSpace.h"

#include <algorithm>

#include "engine/ui/Camera.h"

namespace Engine {

Mat4 ClipSpace::WorldToClip(const Camera& camera) { return camera.projectionMatrix() * camera.worldToCameraMatrix(); }

Mat4 ClipSpace::ScreenToClip(Vec2 size) {
    Mat4 m;
    // At a width of 200, x = 200 maps to 200 * 0.01 - 1 = 1; the floor of 1 prevents division by
    // zero.
    m.at(0, 0) = 2.0f / std::max(size.x, 1.0f);
    m.at(1, 1) = 2.0f / std::max(size.y, 1.0f);
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

}  // namespace Engine
