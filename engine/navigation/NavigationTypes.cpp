/*
 * Ties the navigation components to the names content uses for them; it has to run before a scene
 * naming one is read, and a changed name no longer matches existing content.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationSettings.h"

namespace Engine {

void RegisterNavigationTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.AddComponent<NavWalkable>("NavWalkable");
    r.AddComponent<NavObstacle>("NavObstacle");
    r.AddComponent<NavAgent>("NavAgent");
    r.AddComponent<NavigationSettings>("NavigationSettings");
}

}  // namespace Engine
