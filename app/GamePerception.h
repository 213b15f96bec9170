#pragma once
// The player's perception read from the running game's own types: the main camera, the player's
// weapon connector and container, the castle, the wallet and the level loop.
#include <set>

#include "app/PlayerPerception.h"
#include "engine/core/Object.h"
#include "framework/EventOptions.h"
#include "game/player/WeaponShotEvent.h"

namespace Client::Playerr {
class Player;
}
namespace Client::PlayerWeapon {
class IPlayerWeapon;
}

namespace Spellkeep {

class GamePerception : public PlayerPerception {
public:
    std::vector<SeenTarget> VisibleTargets(Engine::World& world) override;
    std::vector<SeenTarget> AllTargets(Engine::World& world) override;
    bool Aim(AimLine& out) override;
    bool FireLine(AimLine& out) override;
    float FlightTime(float distance) override;
    std::vector<std::string> CarriedElements() override;
    int CurrentSlot() override;
    WeaponKind CurrentWeaponKind() override;
    bool FiresOnRelease() override;
    bool Reloading() override;
    int ShotDamage() override;
    std::vector<bool> SlotsReloading() override;
    int TakeShots() override;
    float CastleHealth() override;
    int Coins() override;
    int LevelNumber() override;

private:
    std::vector<SeenTarget> Targets(Engine::World& world, bool visibleOnly);
    Client::Playerr::Player* CurrentPlayer();
    // The weapon in hand, or null.
    Client::PlayerWeapon::IPlayerWeapon* CurrentWeapon();
    void OnShot(Client::PlayerWeapon::WeaponShotEvent&, Tamsel::CustomEvent::EventOptions&);

    Engine::Ref<Client::Playerr::Player> _listenedPlayer;  // whose shots are counted
    int _shots = 0;
    float _sprayTime = 0;  // spraying time not yet counted as shots
    std::set<std::uint64_t> _meteorWeapons;  // remote weapons whose effect was seen falling as a meteor
};

}  // namespace Spellkeep
