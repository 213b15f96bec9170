/*
 * Checks the mixer's output sample by sample, and with it the WAV reader and writer and the sound
 * synthesizer. Some tests use an AudioSystem alone and pull samples with Mix, so expected values
 * are the tanh of a sum worked out by hand. Others let World::Frame drive it, where a frame of
 * 1/60 s moves the sound on by 735 samples at 44100 a second. Sounds have to be added under a name
 * before they are played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

std::vector<float> Constant(float value, int count) { return std::vector<float>(static_cast<std::size_t>(count), value); }

TEST(AudioSystemTest, EffectsMixOnceAtTheirVolumeAndMusicLoops) {
    AudioSystem audio;
    audio.AddSound("a", Constant(0.1f, 4));
    audio.AddSound("loop", {0.05f, -0.05f});
    audio.Play("a", 0.5f);
    audio.Play("a");
    audio.PlayMusic("loop");
    std::vector<float> out(6);
    audio.Mix(out.data(), 6);
    // tanh softens the sum: compare against it.
    EXPECT_NEAR(out[0], std::tanh(0.05f + 0.1f + 0.05f), 1e-6);
    // Both effects still give 0.05 + 0.1 while the loop is at its second sample, -0.05, so the sum
    // is 0.1.
    EXPECT_NEAR(out[1], std::tanh(-0.05f + 0.15f), 1e-6);
    EXPECT_NEAR(out[4], std::tanh(0.05f), 1e-6);  // the effects have ended, the music goes round
    // The music is still looping here, so the count covers effects only.
    EXPECT_EQ(audio.voicesPlaying(), 0);

    // With the music silenced, the next mix holds the effect alone, at 0.1.
    audio.volume(AudioBus::Music, 0);
    audio.volume(AudioBus::Effects, 2);  // clamped to 1
    EXPECT_EQ(audio.volume(AudioBus::Effects), 1.0f);
    audio.Play("a");
    audio.Mix(out.data(), 2);
    EXPECT_NEAR(out[0], std::tanh(0.1f), 1e-6);
    audio.PlayMusic("");
    EXPECT_EQ(audio.music(), "");
}

TEST(AudioSystemTest, UnknownSoundsAreLoggedOnceAndPlayNothing) {
    AudioSystem audio;
    Log::StartCapture();
    // Only the rise is checked, because the count may already include warnings from earlier tests.
    int before = Log::WarningCount();
    audio.Play("nope");
    audio.Play("nope");
    audio.PlayMusic("nope");
    // Three requests for one name, through both Play and PlayMusic, share a single warning.
    EXPECT_EQ(Log::WarningCount() - before, 1);
    Log::StopCapture();
    EXPECT_EQ(audio.voicesPlaying(), 0);
    EXPECT_EQ(audio.music(), "");
}

TEST(AudioSystemTest, WithoutADeviceEachFrameMixesItsRealLengthIntoTheCapture) {
    World world;
    auto& audio = world.System<AudioSystem>();
    // Capture starts before the first frame; otherwise the total below would be short by that
    // frame's samples.
    audio.StartCapture();
    audio.AddSound("beep", Constant(0.2f, 441));
    world.Frame(1.0 / 60);
    audio.Play("beep");
    world.timeScale(0);  // sound runs on real time: a paused game still plays
    for (int i = 0; i < 59; ++i) world.Frame(1.0 / 60);
    // 60 frames of 735 samples make 44100. The assert stops the test before the indexing below
    // could run past a shorter capture.
    ASSERT_EQ(audio.captured().size(), 44100u);
    const auto& s = audio.captured();
    EXPECT_EQ(s[734], 0.0f);           // the first frame, before the beep
    EXPECT_GT(s[735 + 100], 0.15f);    // the beep from the second frame on
    // The beep ends at 735 + 441 = 1176, and this sample is 10 past that.
    EXPECT_EQ(s[735 + 441 + 10], 0.0f);
}

// Nobody listens: nothing is mixed, yet voices end and the music moves on exactly as when mixed,
// so a run with a capture and one without play the same.
TEST(AudioSystemTest, WithoutACaptureFramesMoveTheSoundOnWithoutMixingIt) {
    std::vector<float> ramp(1000);
    // Each sample of the ramp has a different value, so music that is off by even one sample shows
    // up in the final comparison.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
    auto run = [&](bool capture) {
        World world;
        auto& audio = world.System<AudioSystem>();
        if (capture) audio.StartCapture();
        audio.AddSound("music", ramp);
        audio.AddSound("beep", Constant(0.2f, 1500));
        audio.PlayMusic("music");
        world.Frame(1.0 / 60);
        audio.Play("beep");
        std::vector<int> voices;
        for (int i = 0; i < 3; ++i) {
            world.Frame(1.0 / 60);
            // The 1500 samples of the beep outlast frames ending at 735 and 1470 samples but not
            // the one at 2205, hence 1, 1, 0.
            voices.push_back(audio.voicesPlaying());
        }
        EXPECT_EQ(audio.captured().empty(), !capture);
        // What plays next, from the same point of the timeline.
        std::vector<float> next(300);
        // Four frames moved the music on by 2940 samples, to position 940 of 1000, so these 300
        // samples also cross the loop point.
        audio.Mix(next.data(), 300);
        return std::make_pair(voices, next);
    };
    const auto silent = run(false), heard = run(true);
    EXPECT_EQ(silent.first, (std::vector<int>{1, 1, 0}));  // the beep ends after 1500 samples
    EXPECT_EQ(silent.first, heard.first);
    EXPECT_EQ(silent.second, heard.second);
}

TEST(AudioSystemTest, CaptureRoundTripsThroughAWavFile) {
    const auto file = std::filesystem::temp_directory_path() / ("sk-audio-" + std::to_string(::getpid()) + ".wav");
    std::vector<float> samples{0, 0.5f, -0.5f, 1, -1, 2, NAN};
    std::string error;
    ASSERT_TRUE(WavFile::Write(file, samples, 44100, error)) << error;
    std::vector<float> back;
    int rate = 0;
    ASSERT_TRUE(WavFile::Read(file, back, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    std::vector<float> expected{0, 0.5f, -0.5f, 1, -1, 1, 0};  // clipped, NaN silent
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], expected[i], 1e-4) << i;
    std::filesystem::remove(file);
    EXPECT_FALSE(WavFile::Read(file, back, rate, error));
    EXPECT_FALSE(error.empty());
}

TEST(SoundSynthTest, TonesAndNoiseAreTheSameOnEveryRunAndFadeToSilence) {
    // Builds a new synth on each call, so equal results mean that the noise depends on its
    // arguments alone.
    auto make = [] {
        SoundSynth s(44100);
        s.Tone(0, 0.1f, 440, 220, Wave::Square, 0.5f).Noise(0.05f, 0.1f, 0.3f, 0.5f, 7);
        return s.Take();
    };
    std::vector<float> a = make(), b = make();
    EXPECT_EQ(a, b);
    // The noise starts at 0.05 s and lasts 0.1 s, outlasting the tone, so the buffer runs to 0.15
    // s, about 6615 samples.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(std::ceil(0.15f * 44100)));
    float loudest = 0;
    for (float x : a) loudest = std::max(loudest, std::fabs(x));
    EXPECT_GT(loudest, 0.2f);
    EXPECT_LT(std::fabs(a.back()), 0.01f);

    SoundSynth n(44100);
    n.Tone(0, 0.05f, 100, 100, Wave::Sine, 0.1f).Normalize(0.8f);
    // Reset, or the peak of the first sound would carry over into this maximum.
    loudest = 0;
    for (float x : n.samples()) loudest = std::max(loudest, std::fabs(x));
    EXPECT_NEAR(loudest, 0.8f, 1e-5);
}

}  // namespace
