/*
 * Checks that reported events reach both the client's in-memory list and a JSON-lines log in the
 * service folder. Each test points ServiceFolder at its own temporary folder, adds the service
 * component to a world, reports through the shared client, then reads the disk back. The folder
 * has to be set before the first report and is reset before the directory is deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventReportService.h"
#include "engine/services/ServiceFolder.h"

using namespace Engine;

TEST(EventReportTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
    // The process id keeps test processes running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("sk-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ServiceFolder::Set(dir);
    World world;
    world.CreateObject("report")->AddComponent<EventReportService>();
    auto& client = EventReportService::Client();
    // Counting from this baseline keeps the check independent of events the client already held.
    std::size_t before = client.reported().size();
    client.ReportEvent({"level_finish", {{"level_number", 3}, {"result", std::string("win")}, {"time", 42.5f}}});
    client.ReportEvent({"level_start", {{"level_number", 4}}});
    ASSERT_EQ(client.reported().size(), before + 2);

    // Read while the world and client are still alive, so each report must already have reached
    // the disk.
    std::ifstream in(dir / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"name":"level_finish","params":{"level_number":3,"result":"win","time":42.5}})");
    EXPECT_EQ(second, R"({"name":"level_start","params":{"level_number":4}})");
    EXPECT_EQ(AnalyticsValueText(42.5f), "42.5");
    EXPECT_EQ(AnalyticsValueText(12.5f), "12.5");
    // 0.1f widened to double is about 0.100000001, so the text has to be chosen at float
    // precision.
    EXPECT_EQ(AnalyticsValueText(0.1f), "0.1");
    ServiceFolder::Set({});
    std::filesystem::remove_all(dir);
}

TEST(EventReportTest, ALinkPlantedAtTheLogIsNotFollowedAndTheFailureIsLogged) {
    auto dir = std::filesystem::temp_directory_path() / ("sk-services-link-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the link is used.
    std::ofstream(dir / "target.txt") << "precious";
    std::filesystem::create_symlink(dir / "target.txt", dir / "data/analytics.jsonl");
    ServiceFolder::Set(dir / "data");
    Log::StartCapture();
    World world;
    world.CreateObject("report")->AddComponent<EventReportService>();
    auto& client = EventReportService::Client();
    std::size_t before = client.reported().size();
    client.ReportEvent({"level_start", {{"level_number", 1}}});
    EXPECT_EQ(client.reported().size(), before + 1);  // the game goes on and still counts it
    // Opens the target itself: an append through the link would show up as text after "precious".
    std::ifstream in(dir / "target.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    EXPECT_TRUE(Log::Contains("analytics.jsonl: it is a link", LogLevel::Error));
    Log::StopCapture();
    ServiceFolder::Set({});
    std::filesystem::remove_all(dir);
}
