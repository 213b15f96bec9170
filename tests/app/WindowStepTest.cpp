// A window run given --dt steps at that fixed time, so a screenshot shows a chosen moment of play;
// without it the window steps at the measured frame time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result RunWindow(const std::string& flags) {
    const std::string data = std::filesystem::temp_directory_path() / ("sk-window-step-" + std::to_string(::getpid()));
    std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(SPELLKEEP_BINARY) + " --data-dir " + data + " " + flags + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::filesystem::remove_all(data);
    return r;
}

TEST(WindowStepTest, AGivenFrameTimeIsTheWindowsStep) {
    Result r = RunWindow("--frames 30 --dt 0.05");
    if (r.status == 6) GTEST_SKIP() << "no OpenGL window here";
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("window ran 30 frames (1.500 s of game time)"), std::string::npos) << r.out;
}

}  // namespace
