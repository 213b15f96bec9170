/*
 * Declares the fields of a gradient and its keys, with the conditions their values must meet.
 */
#include "engine/fx/Gradient.h"

#include <algorithm>

#include "engine/fx/FxTypes.h"

namespace Engine {

void GradientKey::Reflect(Reflector& r) {
    Field(r, "time", time, [](float t) { return t >= 0 && t <= 1; }, "a time from 0 to 1");
    Field(r, "color", color, IsUnitColor, kUnitColorExpected);
}

void Gradient::Reflect(Reflector& r) {
    Field(r, "keys", keys,
          [](const std::vector<GradientKey>& k) {
              // Equal times pass, so 0, 0.5, 0.5, 1 is accepted, and so is an empty list.
              return std::is_sorted(k.begin(), k.end(),
                                    [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
          },
          "keys in ascending time");
}

}  // namespace Engine
