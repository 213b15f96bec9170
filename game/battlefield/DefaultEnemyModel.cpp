/*
 * Drives a single character through one animator assigned in content, with the walk, attack and
 * die flags all going through SetBool. Death also swaps materials, and sinking is a tween on this
 * object's own transform.
 */
#include "game/battlefield/DefaultEnemyModel.h"

#include "engine/animation/Tween.h"
#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"

namespace Client::Game {

void DefaultEnemyModel::SetBool(const char* name, bool value) {
    // Without an animator the flags are dropped silently, yet isDie still swaps the materials.
    if (auto* animator = _animator.get()) animator->SetBool(name, value);
}

void DefaultEnemyModel::isWalk(bool value) { SetBool("walk", value); }
void DefaultEnemyModel::isAttack(bool value) { SetBool("attack", value); }

void DefaultEnemyModel::isDie(bool value) {
    SetBool("die", value);
    if (!value) return;
    for (auto& child : sceneObject()->children())
        if (auto* mesh = child->GetComponent<Engine::SkinnedMeshRenderer>()) mesh->sharedMaterial(_dieMaterial.get());
}

void DefaultEnemyModel::isActive(bool value) { sceneObject()->SetActive(value); }

void DefaultEnemyModel::TweenDown() {
    // The single 1 s jump is shorter than the 2 s Enemy waits before destroying itself after a
    // sinking death.
    Engine::Tween::LocalJump(transform(), {0, -1, -3.5f}, 1.5f, 1, kTweenDownDuration);
}

void DefaultEnemyModel::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_animator", _animator);
    Engine::Field(r, "_dieMaterial", _dieMaterial);
    Engine::Field(r, "_meshRenderer", _meshRenderer);
}

}  // namespace Client::Game
