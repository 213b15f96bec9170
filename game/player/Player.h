#pragma once
// The player's root component: owns the view rotation, hand, weapon container and weapon choice,
// and follows the level's shared idle flag: it may turn, choose and fire only during the battle.
#include <array>
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "game/services/SharedData.h"
#include "game/player/ChoosePopupBehaviour.h"
#include "game/player/HandBehaviour.h"
#include "game/player/RotateBehaviour.h"
#include "game/player/WeaponContainer.h"

namespace Client::PlayerWeapon {
class PlayerWeaponConnector;
}

namespace Client::Playerr {

class Player : public Engine::Component {
public:
    enum class State { None = 0, WaitGame = 1, Default = 2 };

    WeaponContainer& weaponContainer() { return _weaponContainer; }
    const RotateBehaviour& rotateBehaviour() const { return _rotateBehaviour; }
    bool canFire() const { return _state == State::Default; }
    State state() const { return _state; }

    void Reflect(Engine::Reflector& r) override;
    // Refuses content whose behaviours would lack a link (the weapon connector).
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    void SetState(State state);
    // What OnCreate registers on the injector, and which of its behaviours' needs that leaves unmet.
    std::vector<Engine::Object*> InternalLinks() const;
    std::string MissingLinks(std::vector<Engine::Object*> links) const;

    Engine::Ref<PlayerWeapon::PlayerWeaponConnector> _weaponConnector;
    RotateBehaviour _rotateBehaviour;
    HandBehaviour _handBehaviour;
    Engine::Ref<SharedData> _gameSharedData;
    WeaponContainer _weaponContainer;
    ChoosePopupBehaviour _choosePopupBehaviour;
    State _state = State::None;
};

}  // namespace Client::Playerr

template <>
struct Engine::EnumNames<Client::Playerr::Player::State> {
    static constexpr std::array<EnumEntry, 3> entries{{{"None", 0}, {"WaitGame", 1}, {"Default", 2}}};
};
