#pragma once
// The one conversion from the engine's view of the scene to the GPU's clip space. The engine's
// camera space is left-handed (X right, Y up, Z forward) and its projections map the near plane
// to z = -1 and the far plane to +1, which is OpenGL's clip space as it stands: no axis flips.
// Screen pixels (x right, y up from the bottom-left) map to clip space by an orthographic matrix.
#include "engine/core/Math.h"

namespace Engine {

class Camera;

struct ClipSpace {
    static Mat4 WorldToClip(const Camera& camera);
    static Mat4 ScreenToClip(Vec2 screenSize);
};

}  // namespace Engine
