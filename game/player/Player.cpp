/*
 * Wires the player's four behaviours together through one SharedObject and runs them each update.
 * The shared idle flag is polled, and it moves the state between WaitGame and Default, which
 * switches turning and choosing off and on. Creation has to finish its links before the behaviours
 * are bound, and activation puts the player in WaitGame whatever state it was in before.
 */
#include "game/player/Player.h"

#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/player/PlayerWeaponConnector.h"

namespace Client::Playerr {

using namespace Engine;

void Player::Reflect(Reflector& r) {
    Field(r, "_weaponConnector", _weaponConnector);
    Field(r, "_rotateBehaviour", _rotateBehaviour);
    Field(r, "_handBehaviour", _handBehaviour);
}

std::string Player::ValidateContent() const {
    return _weaponConnector ? std::string() : std::string("a _weaponConnector");
}

void Player::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    _gameSharedData.reset(injector->GetExternalLink<SharedData>());
    // Published before Bind: the behaviours look these up by type.
    injector->AddInterLink(&_weaponContainer);
    injector->AddInterLink(_weaponConnector.get());
    injector->AddInterLink(transform());
    injector->AddInterLink(this);
    _choosePopupBehaviour.Bind(*injector);
    _rotateBehaviour.Bind(*injector);
    _weaponContainer.Bind(*injector);
    _handBehaviour.Bind(*injector);
}

void Player::OnActivate() {
    SetState(State::WaitGame);
    // The container is enabled here and not in SetState, so it keeps running in both WaitGame and
    // Default.
    _weaponContainer.enabled(true);
}

// Without a level record the player stays idle: nothing may fire outside a battle.
static bool NeedIdle(const SharedData* data) { return !data || data->playerNeedIdle; }

void Player::OnUpdate() {
    switch (_state) {
        case State::WaitGame:
            // The state is settled before the behaviours run, so a change of the idle flag takes
            // effect in the same update.
            if (!NeedIdle(_gameSharedData.get())) SetState(State::Default);
            break;
        case State::Default:
            if (NeedIdle(_gameSharedData.get())) SetState(State::WaitGame);
            break;
        case State::None:
            break;
    }
    _rotateBehaviour.Run();
    // The choice runs before the hand and the container: it writes the current weapon id, which
    // the hand then compares with its last one.
    _choosePopupBehaviour.Run();
    _handBehaviour.Run();
    _weaponContainer.Run();
}

// Switches off all four behaviours but leaves _state alone; the next OnActivate resets it.
void Player::OnDeactivate() {
    _rotateBehaviour.enabled(false);
    _choosePopupBehaviour.enabled(false);
    _handBehaviour.enabled(false);
    _weaponContainer.enabled(false);
}

void Player::SetState(State state) {
    // Entry first, then the new state.
    switch (state) {
        case State::WaitGame:
            // The hand is left as it is: not yet enabled before the first battle, and still
            // enabled when the player returns to waiting afterwards.
            _rotateBehaviour.enabled(false);
            _choosePopupBehaviour.enabled(false);
            break;
        case State::Default:
            _rotateBehaviour.enabled(true);
            _choosePopupBehaviour.enabled(true);
            _handBehaviour.enabled(true);
            break;
        case State::None:
            break;
    }
    // Written last, so canFire() still answers for the old state while the behaviours above are
    // being switched.
    _state = state;
}

}  // namespace Client::Playerr
