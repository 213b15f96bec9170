/*
 * Ties the names that content uses for animation components and assets to their classes, in the
 * shared TypeRegistry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/FloatCurveAsset.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes() {
    auto& reg = TypeRegistry::Instance();
    reg.AddComponent<Animator>("Animator");
    reg.AddComponent<LegacyAnimation>("LegacyAnimation");
    reg.AddAsset<AnimatorController>("AnimatorController");
    reg.AddAsset<AnimationClip>("AnimationClip");
    // The content name differs from the class name here; content has to say "FloatCurve".
    reg.AddAsset<FloatCurveAsset>("FloatCurve");
}

}  // namespace Engine
