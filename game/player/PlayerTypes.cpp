/*
 * Enters the player's components in the type registry under fixed text names. Content refers to
 * them by these strings, so changing one breaks content that still holds the old name.
 */
#include "game/player/PlayerTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/player/AimPreview.h"
#include "game/player/GunWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerHandView.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"

namespace Client {

void RegisterPlayerTypes() {
    auto& registry = Engine::TypeRegistry::Instance();
    registry.AddComponent<Playerr::Player>("Player");
    registry.AddComponent<View::PlayerHandView>("PlayerHandView");
    registry.AddComponent<PlayerWeapon::PlayerWeaponConnector>("PlayerWeaponConnector");
    registry.AddComponent<PlayerWeapon::GunWeapon>("GunWeapon");
    registry.AddComponent<PlayerWeapon::RemoteWeapon>("RemoteWeapon");
    registry.AddComponent<PlayerWeapon::SprayWeapon>("SprayWeapon");
    // Added as a base because the interface is abstract and cannot be created itself; GunWeapon
    // and RemoteWeapon implement it.
    registry.AddComponentBase<PlayerWeapon::IPlayerWeapon>("IPlayerWeapon");
    registry.AddComponent<PlayerWeapon::AimPreview>("AimPreview");
}

}  // namespace Client
