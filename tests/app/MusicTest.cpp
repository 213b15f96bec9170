// The music and the mix of whole runs of the real binary, measured in their WAV captures.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/audio/WavFile.h"
#include "support/SoundMeasures.h"

namespace {

std::vector<float> ReadWav(const std::string& file) {
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    EXPECT_TRUE(Engine::WavFile::Read(file, samples, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    return samples;
}

double Rms(const std::vector<float>& s, double from, double to) {
    return SoundMeasures::Rms(s, static_cast<std::size_t>(from * 44100), static_cast<std::size_t>(to * 44100));
}

// Music alone: the lobby theme, the battle theme, then the victory stinger leading into the lobby
// theme again with no dead stop on the victory screen.
TEST(MusicTest, TheVictoryStingerLeadsIntoTheLobbyThemeWithoutAStop) {
    GameRunner game;
    Save(game, "settings.effects-volume", 0);
    const std::string wav = game.dataDir() + "-music.wav";
    GameRun r = game.Run("--audio-wav " + wav, R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 11.0, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"}));
    const auto s = ReadWav(wav);
    EXPECT_GT(Rms(s, 0.2, 1.9), 0.01);  // the lobby theme
    EXPECT_GT(Rms(s, 2.1, 3.7), 0.01);  // the battle theme until the win at 3.8 s
    // From the win on: the stinger, then the lobby theme; the quietest 0.3 s is still heard.
    double quietest = 1;
    for (double t = 3.9; t + 0.3 <= 10.9; t += 0.1) quietest = std::min(quietest, Rms(s, t, t + 0.3));
    std::printf("quietest 0.3 s after the win: RMS %.4f\n", quietest);
    EXPECT_GT(quietest, 0.003);
}

// Everything at once in a busy battle: the soft limit keeps the mix off full scale.
TEST(MusicTest, ALevel10BattleHasNoSampleAtFullScale) {
    GameRunner game;
    const std::string wav = game.dataDir() + "-level10.wav";
    GameRun r = game.Run("--scene level10 --autoplay --autoplay-skill 0.6 --seed 3 --frames 7200 --audio-wav " + wav);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto s = ReadWav(wav);
    ASSERT_NEAR(static_cast<double>(s.size()) / 44100, 120.0, 0.1);
    std::printf("level 10, 120 s: peak %.3f, %d samples at full scale, RMS %.4f\n", SoundMeasures::Peak(s),
                SoundMeasures::FullScale(s), Rms(s, 0, 120));
    EXPECT_EQ(SoundMeasures::FullScale(s), 0);
    EXPECT_GT(Rms(s, 10, 120), 0.05);  // and it is a battle that is heard
}

TEST(MusicTest, TheSameSeedWritesTheSameSound) {
    std::vector<std::vector<float>> runs;
    for (int i = 0; i < 2; ++i) {
        GameRunner game;
        const std::string wav = game.dataDir() + "-same.wav";
        GameRun r = game.Run("--scene level10 --autoplay --autoplay-skill 0.6 --seed 5 --frames 1500 --audio-wav " + wav);
        ASSERT_EQ(r.status, 0) << r.out;
        runs.push_back(ReadWav(wav));
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
