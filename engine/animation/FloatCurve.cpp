/*
 * Loads, checks and evaluates the keys of a curve. Evaluate searches by bisection and relies on
 * the ascending order that Reflect demands, so code that fills `keys` directly has to keep that
 * order itself.
 */
#include "engine/animation/FloatCurve.h"

#include <algorithm>

namespace Engine {

void FloatCurve::Key::Reflect(Reflector& r) {
    Field(r, "time", time);
    Field(r, "value", value);
    Field(r, "inTangent", inTangent);
    Field(r, "outTangent", outTangent);
}

void FloatCurve::Reflect(Reflector& r) {
    // A curve nobody set writes no keys, so that a copy of a live object reads back; authored
    // "keys" must hold at least one.
    if (!r.reading() && keys.empty()) return;
    Field(r, "keys", keys,
          [](const std::vector<Key>& k) {
              // Equal times pass this check, which allows a sudden step in the curve.
              return !k.empty() && std::is_sorted(k.begin(), k.end(),
                                                  [](const Key& a, const Key& b) { return a.time < b.time; });
          },
          "at least one key, in ascending time order");
}

float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns leave a key on both sides of `t`. With keys at 0, 1, 1 and 2, a `t` of 1.5
    // lies between the second key at 1 and the key at 2.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& k1 = *hi;
    const Key& k0 = *(hi - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    const float s = (t - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per second while `s` runs from 0 to 1, hence the factor `span`. Keys (0,
    // 0) with out tangent 2 and (1, 1) with in tangent 0 give 0.25 + 0.5 = 0.75 at the middle.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace Engine
