#pragma once
// Registration of the animation module's content names, and the enums its assets share.
#include <array>

#include "engine/content/Reflector.h"

namespace Engine {

// What a clip track drives on its transform.
enum class ClipProperty { LocalPosition, LocalRotation, LocalScale };

enum class AnimatorParameterType { Bool, Trigger };

template <>
struct EnumNames<ClipProperty> {
    static constexpr std::array<EnumEntry, 3> entries{
        {{"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2}}};
};
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Bool", 0}, {"Trigger", 1}}};
};

// Animator, LegacyAnimation, AnimatorController, AnimationClip, FloatCurve (asset).
void RegisterAnimationTypes();

}  // namespace Engine
