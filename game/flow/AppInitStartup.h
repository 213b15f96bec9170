#pragma once
// In the first scene only: loads the current level's scene one second after start.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/ILevelLoader.h"

namespace Client {

class AppInitStartup : public Engine::Component {
protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Routine LoadAfterDelay();

    LevelLoopSystem::ILevelLoader* _levelLoader = nullptr;
};

}  // namespace Client
