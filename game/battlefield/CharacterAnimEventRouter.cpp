/*
 * Fetches the enemy's internal attack event once at creation and raises it with an empty payload
 * for each OnAnimAttack call. If the root or its SharedObject is absent, the pointer stays null
 * and calls do nothing.
 */
#include "game/battlefield/CharacterAnimEventRouter.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Client::Game {

void CharacterAnimEventRouter::Reflect(Engine::Reflector& r) { Engine::Field(r, "_rootObject", _rootObject); }

std::string CharacterAnimEventRouter::ValidateContent() const {
    return _rootObject ? std::string() : std::string("a _rootObject (the enemy's root)");
}

void CharacterAnimEventRouter::OnCreate() {
    // The SharedObject is only looked for here, not added, so it must already be on the root at
    // this moment.
    if (auto* root = _rootObject.get())
        if (auto* injector = root->GetComponent<SharedObject>()) _animAttackEvent = &injector->GetInternalEvent<AnimAttackEvent>();
}

void CharacterAnimEventRouter::OnAnimAttack() {
    if (_animAttackEvent) _animAttackEvent->Invoke(AnimAttackEvent{});
}

}  // namespace Client::Game
