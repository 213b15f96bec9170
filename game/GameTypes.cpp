/*
 * Calls the registration function of each module in one fixed sequence: engine modules, then the
 * framework, then the game's own.
 */
#include "game/GameTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/fx/FxTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/services/ServicesTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/damage/DamageTypes.h"
#include "game/debug/DebugTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/UiTypes.h"

namespace Client {

// Both Engine and Client have a RegisterUiTypes. Inside this namespace an unqualified call would
// find the Client one, so the prefixes keep the two apart.
void RegisterGameTypes() {
    Engine::RegisterPhysicsTypes();
    Engine::RegisterNavigationTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterFxTypes();
    Engine::RegisterUiTypes();
    Engine::RegisterServicesTypes();
    Tamsel::RegisterFrameworkTypes();
    // The game's own types.
    Client::RegisterFlowTypes();
    Client::RegisterPlayerTypes();
    Client::RegisterDamageTypes();
    Client::RegisterBattlefieldTypes();
    Client::RegisterUiTypes();
    Client::RegisterDebugTypes();  // every level carries the debug tools
}

}  // namespace Client
