/*
 * Registers the game's types, then adds the app's own LifecycleLogger to the shared type registry
 * by name.
 */
#include "app/TypeRegistration.h"

#include "app/LifecycleLogger.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

namespace Spellkeep {

void RegisterAllTypes() {
    Client::RegisterGameTypes();
    auto& reg = Engine::TypeRegistry::Instance();
    reg.AddComponent<LifecycleLogger>("LifecycleLogger");
}

}  // namespace Spellkeep
