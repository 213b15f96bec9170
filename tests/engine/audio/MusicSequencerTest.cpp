#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/SoundMeasures.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr int kRate = 1000;  // small, so the figures are easy to follow

// Two tracks: a base of one of two patterns a bar, and a layer from intensity 0.5.
SequencerSong Song(int bars = 0) {
    SequencerSong s;
    s.stepsPerSecond = 4;
    s.stepsPerBar = 4;
    s.chordRoots = {0, 5};
    s.bars = bars;
    s.seed = 7;
    SequencerTrack base;
    base.instrument.volume = 0.3f;
    base.patterns = {{{0, 2, 0, 1}}, {{2, 2, 3, 1}}};
    SequencerTrack layer;
    layer.instrument.volume = 0.3f;
    layer.instrument.noise = true;
    layer.patterns = {{{0, 4, 0, 1}}};
    layer.intensityFrom = 0.5f;
    s.tracks = {base, layer};
    return s;
}

std::vector<float> Render(MusicSequencer& m, int samples) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    m.Render(out.data(), samples);
    return out;
}

TEST(MusicSequencerTest, BarsPickVariedPatternsTheSameWayOnEveryRun) {
    MusicSequencer a(Song(), kRate), b(Song(), kRate);
    std::set<int> picked;
    for (int bar = 0; bar < 32; ++bar) picked.insert(a.PatternOf(0, bar));
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(a.PatternOf(1, 3), 0);  // one pattern: always it
    EXPECT_EQ(Render(a, 20000), Render(b, 20000));
    SequencerSong other = Song();
    other.seed = 8;
    MusicSequencer c(other, kRate);
    int differ = 0;
    for (int bar = 0; bar < 32; ++bar) differ += c.PatternOf(0, bar) != a.PatternOf(0, bar);
    EXPECT_GT(differ, 4);
}

TEST(MusicSequencerTest, ALayerFadesInAboveItsIntensityAndOutAgain) {
    MusicSequencer m(Song(), kRate);
    const auto quiet = Render(m, 8000);
    m.intensity(1);
    const auto gliding = Render(m, 500);  // the layer glides in over 2 s, without a jump
    Render(m, 3500);
    const auto loud = Render(m, 8000);
    EXPECT_LT(SoundMeasures::Rms(gliding, 0, gliding.size()), 0.8 * SoundMeasures::Rms(loud, 0, loud.size()));
    EXPECT_GT(SoundMeasures::Rms(loud, 0, loud.size()), 1.3 * SoundMeasures::Rms(quiet, 0, quiet.size()));
    m.intensity(0.5f);  // at the layer's threshold: silent again
    Render(m, 4000);
    const auto back = Render(m, 8000);
    EXPECT_NEAR(SoundMeasures::Rms(back, 0, back.size()), SoundMeasures::Rms(quiet, 0, quiet.size()), 0.2 * SoundMeasures::Rms(quiet, 0, quiet.size()));
}

TEST(MusicSequencerTest, AFiniteSongEndsAndAdvancingKeepsTheTimeline) {
    MusicSequencer m(Song(2), kRate);
    Render(m, 1500);
    EXPECT_FALSE(m.finished());
    Render(m, 700);
    EXPECT_TRUE(m.finished());  // 2 bars of 1 s
    EXPECT_TRUE(m.silent());    // and its last note has ended
    // Moving on without sound lands on the same step as rendering does.
    MusicSequencer played(Song(), kRate), skipped(Song(), kRate);
    Render(played, 5000);
    skipped.Advance(5000);
    EXPECT_EQ(Render(played, 3000), Render(skipped, 3000));
}

TEST(MusicSequencerTest, AStingerLeadsIntoTheMusicNamedAfterIt) {
    AudioSystem audio;
    audio.AddSound("sting", std::vector<float>(100, 0.2f));
    audio.AddMusic("theme", Song());
    audio.PlayMusic("sting", "theme");
    audio.PlayMusic("theme");  // asked for meanwhile: the stinger finishes first
    std::vector<float> out(150);
    audio.Mix(out.data(), 150);
    EXPECT_NEAR(out[99], std::tanh(0.2f), 1e-6);
    EXPECT_EQ(audio.music(), "theme");
    audio.PlayMusic("sting");  // without a follower a clip loops as before
    audio.Mix(out.data(), 150);
    EXPECT_NEAR(out[120], std::tanh(0.2f), 1e-6);
    audio.AddMusic("short", Song(1));
    audio.PlayMusic("short");
    std::vector<float> second(AudioSystem::kSampleRate * 2);
    audio.Mix(second.data(), static_cast<int>(second.size()));
    EXPECT_EQ(audio.music(), "");  // a finite song without a follower ends the music
}

TEST(MusicSequencerTest, WithNothingListeningNothingIsMixedButTheMusicMovesOn) {
    World world;
    auto& audio = world.System<AudioSystem>();
    audio.AddSound("sting", std::vector<float>(AudioSystem::kSampleRate / 2, 0.2f));
    audio.AddMusic("theme", Song());
    audio.PlayMusic("sting", "theme");
    audio.Play("sting");
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(audio.voicesPlaying(), 0);
    EXPECT_EQ(audio.music(), "theme");
    EXPECT_TRUE(audio.captured().empty());
}

}  // namespace
