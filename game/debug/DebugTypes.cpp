/*
 * Binds each debug component class to the string the type registry knows it by; a renamed class
 * can keep its string, so content naming it still resolves.
 */
#include "game/debug/DebugTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/debug/DebugBehaviour.h"
#include "game/debug/GameDebugWindow.h"
#include "game/debug/PlayerWeaponSwither.h"

namespace Client {

void RegisterDebugTypes() {
    auto& r = Engine::TypeRegistry::Instance();
    r.AddComponent<Debugg::DebugBehaviour>("DebugBehaviour");
    r.AddComponent<Debugg::GameDebugWindow>("GameDebugWindow");
    r.AddComponent<Debugg::PlayerWeaponSwither>("PlayerWeaponSwither");
}

}  // namespace Client
