#pragma once
// The lightning wave's effects: when the wave starts, the first child of every child of the effects
// parent plays its particles and its clip.
#include "engine/content/Reflector.h"
#include "engine/core/Transform.h"
#include "game/damage/WaveDamageArea.h"

namespace Client::Weapon {

class LightingFxBehaviour : public WaveDamageArea::FxBehaviour {
public:
    void OnPlay() override;
    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Ref<Engine::Transform> _fxParent;
};

}  // namespace Client::Weapon
