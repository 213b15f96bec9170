#pragma once
// The model of an enemy that is one animated character.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/fx/Material.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "game/battlefield/IEnemyModel.h"

namespace Client::Game {

class DefaultEnemyModel : public Engine::Component, public IEnemyModel {
public:
    static constexpr float kTweenDownDuration = 1.0f;

    void isWalk(bool value) override;
    void isAttack(bool value) override;
    // True also puts the die material on every direct child with a skinned mesh; false leaves them.
    void isDie(bool value) override;
    void isActive(bool value) override;
    // Jumps down and back out of sight; runs past the enemy's destruction and ends with it.
    void TweenDown() override;
    Engine::SkinnedMeshRenderer* meshRenderer() const override { return _meshRenderer.get(); }

    void Reflect(Engine::Reflector& r) override;

private:
    void SetBool(const char* name, bool value);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Material> _dieMaterial;
    Engine::Ref<Engine::SkinnedMeshRenderer> _meshRenderer;
};

}  // namespace Client::Game
