/*
 * Pairs each framework component with its content name; the name is a separate string, so renaming
 * a class need not change it.
 */
#include "framework/FrameworkTypes.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ActionInvoker.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"

namespace Tamsel {

void RegisterFrameworkTypes() {
    auto& registry = Engine::TypeRegistry::Instance();
    registry.AddComponent<SharedLink>("SharedLink");
    registry.AddComponent<SharedObject>("SharedObject");
    registry.AddComponent<ActionInvoker>("ActionInvoker");
}

}  // namespace Tamsel
