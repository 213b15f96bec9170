#pragma once
// Reports the start and end of each battle to the event-report service and to the log.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsEvent.h"
#include "engine/services/IAnalyticsClient.h"
#include "game/services/IGameLevel.h"

namespace Client {

class SceneAnalytics : public Engine::Component {
public:
    void LevelStart();
    void LevelFinish(bool isWin);

protected:
    void OnCreate() override;

private:
    // Shown to people from 1.
    int GetLevelNumber() const;
    void Report(const std::string& logPrefix, Engine::AnalyticsEvent& event);

    Engine::IAnalyticsClient* _analytics = nullptr;
    LevelLoopSystem::IGameLevel* _gameLevel = nullptr;
    double _levelStartTime = 0;  // double: a long session must not blur a short battle
};

}  // namespace Client
