/*
 * Acts as a wave's start hook: WaveDamageArea::StartWave calls OnPlay, which walks two levels
 * below the effects parent, first the holders and then one bolt in each.
 */
#include "game/damage/LightingFxBehaviour.h"

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"

namespace Client::Weapon {

using namespace Engine;

void LightingFxBehaviour::Reflect(Reflector& r) { Field(r, "_fxParent", _fxParent); }

void LightingFxBehaviour::OnPlay() {
    auto* parent = _fxParent.get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* holder = parent->GetChild(i);
        // An empty holder has no child 0 to fetch.
        if (holder->childCount() == 0) continue;
        SceneObject* bolt = holder->GetChild(0)->sceneObject();
        // Particles and clip are independent: a bolt with just one of them still plays it.
        if (auto* fx = bolt->GetComponent<ParticleEffect>()) fx->Play();
        if (auto* clip = bolt->GetComponent<LegacyAnimation>()) clip->Play();
    }
}

}  // namespace Client::Weapon
