/*
 * Reports two analytics events through a service attached to a world object, then reads back the
 * lines it appended to a file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/services/EventReportService.h"
#include "engine/services/ServiceFolder.h"

using namespace Engine;

TEST(EventReportTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
    // The process id in the name keeps test processes that run at once out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("sk-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ServiceFolder::Set(dir);
    World world;
    world.CreateObject("report")->AddComponent<EventReportService>();
    auto& client = EventReportService::Client();
    std::size_t before = client.reported().size();
    client.ReportEvent({"level_finish", {{"level_number", 3}, {"result", std::string("win")}, {"time", 42.5f}}});
    client.ReportEvent({"level_start", {{"level_number", 4}}});
    ASSERT_EQ(client.reported().size(), before + 2);

    std::ifstream in(dir / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"name":"level_finish","params":{"level_number":3,"result":"win","time":42.5}})");
    EXPECT_EQ(second, R"({"name":"level_start","params":{"level_number":4}})");
    EXPECT_EQ(AnalyticsValueText(42.5f), "42.5");
    EXPECT_EQ(AnalyticsValueText(12.5f), "12.5");
    // The nearest float to 0.1 is about 0.100000001, so the text has to be the short form, not all
    // its digits.
    EXPECT_EQ(AnalyticsValueText(0.1f), "0.1");
    ServiceFolder::Set({});
    std::filesystem::remove_all(dir);
}
