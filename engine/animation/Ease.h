#pragma once
// Easing curves of tweens: how the travelled fraction follows the elapsed fraction.
#include <array>

#include "engine/content/Reflector.h"

namespace Engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

// `t` is clamped to [0, 1]; every ease maps 0 to 0 and 1 to 1.
float ApplyEase(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::array<EnumEntry, 10> entries{{{"Linear", 0},
                                                        {"InQuad", 1},
                                                        {"OutQuad", 2},
                                                        {"InOutQuad", 3},
                                                        {"InCubic", 4},
                                                        {"OutCubic", 5},
                                                        {"InOutCubic", 6},
                                                        {"InSine", 7},
                                                        {"OutSine", 8},
                                                        {"InOutSine", 9}}};
};

}  // namespace Engine
