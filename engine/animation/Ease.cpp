/*
 * Turns elapsed progress into travelled progress by closed formulas, where `u` mirrors the In
 * curves into their Out forms.
 */
#include "engine/animation/Ease.h"

#include <cmath>

namespace Engine {

float ApplyEase(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        // Both halves give 0.5 at the middle, so the curve has no jump: 0.25 maps to 0.125 and
        // 0.75 to 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
    }
    return t;
}

}  // namespace Engine
