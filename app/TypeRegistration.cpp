#include "app/TypeRegistration.h"

#include "app/LifecycleLogger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/services/ServicesTypes.h"

namespace Spellkeep {

void RegisterAllTypes() {
    Engine::RegisterServicesTypes();
    auto& reg = Engine::TypeRegistry::Instance();
    reg.AddComponent<LifecycleLogger>("LifecycleLogger");
}

}  // namespace Spellkeep
