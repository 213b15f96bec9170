/*
 * Checks the events a level sends when it starts and finishes, both as entries in the reporting
 * service and as log lines. One test lets a whole battle run from the lobby; the other calls
 * LevelStart and LevelFinish itself to control the timing. Both read the service's list, where the
 * newest event is last.
 */
#include <gtest/gtest.h>

#include "game/flow/Lobby.h"
#include "game/flow/SceneAnalytics.h"
#include "FlowFixture.h"

using Engine::AnalyticsValue;

class SceneAnalyticsTest : public FlowFixture {
protected:
    const std::vector<Engine::AnalyticsEvent>& Reported() { return Engine::EventReportService::Client().reported(); }
};

TEST_F(SceneAnalyticsTest, ABattleOnAFreshInstallReportsLevelOneAtItsStartAndItsEnd) {
    Load("la");
    // Growth is measured from this count, so events already in the list do not matter.
    std::size_t before = Reported().size();
    world->Find("States/Lobby")->GetComponent<Client::Game::Lobby>()->ToNextState();
    ASSERT_EQ(Reported().size(), before + 1);
    EXPECT_EQ(Reported().back().name, "level_start");
    ASSERT_EQ(Reported().back().params.size(), 1u);
    EXPECT_EQ(Reported().back().params[0].first, "level_number");
    EXPECT_EQ(Reported().back().params[0].second, AnalyticsValue(1));
    EXPECT_TRUE(Engine::Log::Contains("Analytics.LevelStart([level_number, 1])", Engine::LogLevel::Info));

    // Runs until the second new event arrives, for 4 s at the most.
    RunUntil([&] { return Reported().size() == before + 2; }, 4);
    ASSERT_EQ(Reported().size(), before + 2);
    const auto& finish = Reported().back();
    EXPECT_EQ(finish.name, "level_finish");
    ASSERT_EQ(finish.params.size(), 3u);
    EXPECT_EQ(finish.params[1].second, AnalyticsValue(std::string("win")));
    EXPECT_NEAR(std::get<float>(finish.params[2].second), 1.8f, 2.5f * kFrame);  // includes the 1.5 s wait
}

TEST_F(SceneAnalyticsTest, FinishReportsResultAndSecondsSinceTheStartInOrder) {
    // The stored level counts from zero while the reported number counts from one, so 2 is
    // reported as 3.
    store->SetInt("level", 2);
    Load("la");
    auto* analytics = world->Find("Analytics")->GetComponent<Client::SceneAnalytics>();
    // This quarter second passes before the start and must stay out of the reported time: 25
    // frames of 0.5 s give 12.5.
    world->Frame(0.25);
    analytics->LevelStart();
    for (int i = 0; i < 25; ++i) world->Frame(0.5);
    analytics->LevelFinish(false);
    const auto& finish = Reported().back();
    ASSERT_EQ(finish.params.size(), 3u);
    EXPECT_EQ(finish.params[0], (std::pair<std::string, AnalyticsValue>{"level_number", 3}));
    EXPECT_EQ(finish.params[1], (std::pair<std::string, AnalyticsValue>{"result", std::string("lose")}));
    EXPECT_EQ(finish.params[2], (std::pair<std::string, AnalyticsValue>{"time", 12.5f}));
    EXPECT_TRUE(Engine::Log::Contains("Analytics.LevelStart([level_number, 3])", Engine::LogLevel::Info));
    EXPECT_TRUE(Engine::Log::Contains("SceneAnalytics.LevelFinish([level_number, 3], [result, lose], [time, 12.5])",
                                      Engine::LogLevel::Info));
}
