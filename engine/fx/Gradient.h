#pragma once
// A colour that changes along t in [0, 1], linear between keys (colour over a particle's life).
#include <vector>

#include "engine/content/Reflector.h"

namespace Engine {

struct GradientKey {
    float time = 0;  // 0 to 1
    Color color;
    void Reflect(Reflector& r);
};

struct Gradient {
    // In ascending time. No keys reads as white; before the first and after the last key the
    // end colours hold.
    std::vector<GradientKey> keys;

    // Inline: it runs for every live particle every frame.
    Color Evaluate(float t) const {
        if (keys.empty()) return {};
        if (t <= keys.front().time) return keys.front().color;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const GradientKey& b = keys[i];
            if (t < b.time) {
                const GradientKey& a = keys[i - 1];
                return Lerp(a.color, b.color, (t - a.time) / (b.time - a.time));
            }
        }
        return keys.back().color;
    }
    void Reflect(Reflector& r);
};

// Component-wise product (tinting).
inline constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace Engine
