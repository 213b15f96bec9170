/*
 * Builds a named event for each battle start and end, hands it to the analytics client when one is
 * linked, and writes the same parameters to the log either way. Both links are looked up once at
 * creation. LevelStart has to run before LevelFinish, because the finish event's time is measured
 * from the moment LevelStart stored.
 */
#include "game/flow/SceneAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/SharedObject.h"

namespace Client {

void SceneAnalytics::OnCreate() {
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("SceneAnalytics(notFound=SharedObject)");
        return;
    }
    _analytics = injector->GetExternalLink<Engine::IAnalyticsClient>();
    _gameLevel = injector->GetExternalLink<LevelLoopSystem::IGameLevel>();
}

// A current() of 4 is reported as level 5; without a level link the index counts as 0 and the
// number is 1.
int SceneAnalytics::GetLevelNumber() const { return (_gameLevel ? _gameLevel->current() : 0) + 1; }

void SceneAnalytics::LevelStart() {
    Engine::AnalyticsEvent event{"level_start", {{"level_number", GetLevelNumber()}}};
    _levelStartTime = Engine::Time::timeAsDouble();
    Report("Analytics.LevelStart(", event);
}

void SceneAnalytics::LevelFinish(bool isWin) {
    Engine::AnalyticsEvent event{"level_finish",
                                 {{"level_number", GetLevelNumber()},
                                  {"result", std::string(isWin ? "win" : "lose")},
                                  {"time", static_cast<float>(Engine::Time::timeAsDouble() - _levelStartTime)}}};
    Report("SceneAnalytics.LevelFinish(", event);
}

void SceneAnalytics::Report(const std::string& logPrefix, Engine::AnalyticsEvent& event) {
    if (_analytics) _analytics->ReportEvent(event);
    std::string line = logPrefix;
    for (std::size_t i = 0; i < event.params.size(); ++i) {
        // The separator goes before each pair except the first.
        if (i) line += ", ";
        line += "[" + event.params[i].first + ", " + Engine::AnalyticsValueText(event.params[i].second) + "]";
    }
    Engine::Log::Info(line + ")");
}

}  // namespace Client
