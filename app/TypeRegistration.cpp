#include "app/TypeRegistration.h"

#include "app/LifecycleLogger.h"
#include "engine/content/TypeRegistry.h"

namespace Spellkeep {

void RegisterAllTypes() {
    auto& reg = Engine::TypeRegistry::Instance();
    reg.AddComponent<LifecycleLogger>("LifecycleLogger");
}

}  // namespace Spellkeep
