#pragma once
// The model of an enemy that is a group of characters: every direct child of this object carries
// its own animator with the same parameters. It never attacks visibly and has no mesh to shatter.
#include "engine/core/Component.h"
#include "engine/fx/Material.h"
#include "game/battlefield/IEnemyModel.h"

namespace Client::Game {

class CrownEnemyModel : public Engine::Component, public IEnemyModel {
public:
    static constexpr float kTweenDownDelay = 0.5f;
    static constexpr float kTweenDownDuration = 1.0f;

    void isWalk(bool value) override;
    void isAttack(bool) override {}
    // Sets the die material on the characters' meshes on every call, true or false.
    void isDie(bool value) override;
    void isActive(bool value) override;
    void TweenDown() override;
    Engine::SkinnedMeshRenderer* meshRenderer() const override { return nullptr; }

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Ref<Engine::Material> _dieMaterial;
};

}  // namespace Client::Game
