// A headless run without a WAV mixes no sound, but its sound timeline still moves on: the same
// seed plays the same game with and without the capture.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

TEST(SilentRunTest, TheSameSeedPlaysTheSameGameWithAndWithoutAWav) {
    GameRunner silent, heard;
    const std::string flags = "--frames 4000 --autoplay --seed 5";
    const std::string wav = heard.dataDir() + "-run.wav";
    GameRun a = silent.Run(flags);
    GameRun b = heard.Run(flags + " --audio-wav " + wav);
    ASSERT_EQ(a.status, 0) << a.out;
    ASSERT_EQ(b.status, 0) << b.out;
    EXPECT_GT(std::filesystem::file_size(wav), 4000u * 735 * 2);  // every frame's sound was mixed
    std::filesystem::remove(wav);
    ASSERT_FALSE(a.state.is_discarded());
    EXPECT_GT(a.state["levelStatistics"]["shots"].get<int>(), 0) << "a battle was played";
    EXPECT_EQ(a.state, b.state) << a.state.dump() << "\n" << b.state.dump();
}

}  // namespace
