/*
 * Passes each model request on to a whole group of characters by walking the object tree anew on
 * every call, so no list of animators or meshes has to be kept in step. Sinking moves this object
 * itself, and the characters follow as its children.
 */
#include "game/battlefield/CrownEnemyModel.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace Client::Game {

void CrownEnemyModel::isWalk(bool value) {
    for (auto& child : sceneObject()->children())
        if (auto* animator = child->GetComponent<Engine::Animator>()) animator->SetBool("walk", value);
}

void CrownEnemyModel::isDie(bool value) {
    for (auto& child : sceneObject()->children()) {
        if (auto* animator = child->GetComponent<Engine::Animator>()) animator->SetBool("die", value);
        // The meshes sit one level below the characters, and a child without an animator still has
        // its meshes changed.
        for (auto& part : child->children())
            if (auto* mesh = part->GetComponent<Engine::SkinnedMeshRenderer>()) mesh->sharedMaterial(_dieMaterial.get());
    }
}

void CrownEnemyModel::isActive(bool value) { sceneObject()->SetActive(value); }

// The wait and the move take 0.5 + 1 = 1.5 s together, which fits into the 2 s Enemy leaves before
// destroying a sinking enemy.
void CrownEnemyModel::TweenDown() {
    Engine::Tween::LocalMove(transform(), {0, -2, 0}, kTweenDownDuration)
        .SetEase(Engine::Ease::InCubic)
        .SetDelay(kTweenDownDelay);
}

void CrownEnemyModel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_dieMaterial", _dieMaterial); }

}  // namespace Client::Game
