/*
 * Finds the level loader at creation and starts a routine on the first frame that waits, then
 * reloads. A missing loader is logged once, and the routine then ends without doing anything.
 */
#include "game/flow/AppInitStartup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Client {

void AppInitStartup::OnCreate() {
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    _levelLoader = injector ? injector->GetExternalLink<LevelLoopSystem::ILevelLoader>() : nullptr;
    if (!_levelLoader) Engine::Log::Error("AppInitStartup(notFound=ILevelLoader)");
}

void AppInitStartup::OnFirstFrame() { StartRoutine(LoadAfterDelay()); }

Engine::Routine AppInitStartup::LoadAfterDelay() {
    co_await Engine::WaitSeconds{1};
    if (_levelLoader) _levelLoader->Reload();
}

}  // namespace Client
