/*
 * Checks, wires and drives the four behaviours of the player. Creation gathers the internal links,
 * tests them against the behaviours' needs and binds only when nothing is missing; content
 * validation runs the same test. Each update first compares the shared idle flag with the state
 * and then runs the behaviours, so a change of state takes hold in the same frame.
 */
#include "game/player/Player.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/LinkNeeds.h"
#include "framework/SharedObject.h"
#include "game/player/PlayerWeaponConnector.h"

namespace Client::Playerr {

using namespace Engine;

void Player::Reflect(Reflector& r) {
    Field(r, "_weaponConnector", _weaponConnector);
    Field(r, "_rotateBehaviour", _rotateBehaviour);
    Field(r, "_handBehaviour", _handBehaviour);
}

// Both validation and OnCreate build their list here, so what is checked is what gets registered.
// The casts are needed because validation is const while the links are plain pointers. The
// connector's entry is null when its reference is unset.
std::vector<Engine::Object*> Player::InternalLinks() const {
    return {const_cast<WeaponContainer*>(&_weaponContainer), _weaponConnector.get(), transform(), const_cast<Player*>(this)};
}

// Takes the list by value because it is moved into the needs, while OnCreate still has to register
// its own copy.
std::string Player::MissingLinks(std::vector<Engine::Object*> links) const {
    LinkNeeds needs(std::move(links));
    _choosePopupBehaviour.StateNeeds(needs);
    _rotateBehaviour.StateNeeds(needs);
    _weaponContainer.StateNeeds(needs);
    _handBehaviour.StateNeeds(needs);
    return needs.missing();
}

std::string Player::ValidateContent() const { return MissingLinks(InternalLinks()); }

void Player::OnCreate() {
    // Loaded content was checked; a player made otherwise may still lack a link. It never binds:
    // it goes at the end of the frame, having done nothing.
    std::vector<Engine::Object*> links = InternalLinks();
    if (std::string missing = MissingLinks(links); !missing.empty()) {
        Log::Error("player \"" + sceneObject()->path() + "\" is removed: it needs " + missing);
        Engine::Destroy(sceneObject());
        return;
    }
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    // A new injector is added only when the search through the parents finds none.
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    _gameSharedData.reset(injector->GetExternalLink<SharedData>());
    // Published before Bind: the behaviours look these up by type.
    injector->AddInterLinks(links);
    _choosePopupBehaviour.Bind(*injector);
    _rotateBehaviour.Bind(*injector);
    _weaponContainer.Bind(*injector);
    _handBehaviour.Bind(*injector);
}

// Activation starts in WaitGame, so turning and choosing stay off until an update finds the idle
// flag clear. The container is enabled in both states; canFire() is what tells them apart.
void Player::OnActivate() {
    SetState(State::WaitGame);
    _weaponContainer.enabled(true);
}

// Without a level record the player stays idle: nothing may fire outside a battle.
static bool NeedIdle(const SharedData* data) { return !data || data->playerNeedIdle; }

// Makes at most one transition a frame. None has no way out here: only OnActivate leaves it.
void Player::OnUpdate() {
    switch (_state) {
        case State::WaitGame:
            if (!NeedIdle(_gameSharedData.get())) SetState(State::Default);
            break;
        case State::Default:
            if (NeedIdle(_gameSharedData.get())) SetState(State::WaitGame);
            break;
        case State::None:
            break;
    }
    _rotateBehaviour.Run();
    _choosePopupBehaviour.Run();
    _handBehaviour.Run();
    _weaponContainer.Run();
}

// _state is left as it is; the next OnActivate puts it back to WaitGame.
void Player::OnDeactivate() {
    _rotateBehaviour.enabled(false);
    _choosePopupBehaviour.enabled(false);
    _handBehaviour.enabled(false);
    _weaponContainer.enabled(false);
}

void Player::SetState(State state) {
    // Entry first, then the new state.
    switch (state) {
        // The hand is not touched here: once Default has enabled it, it stays enabled through a
        // later wait until OnDeactivate.
        case State::WaitGame:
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
    _state = state;
}

}  // namespace Client::Playerr
