#include "game/services/GameMusic.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace Client::GameMusic {

namespace {
using Engine::SequencerInstrument;
using Engine::SequencerNote;
using Engine::SequencerSong;
using Engine::SequencerTrack;
using Engine::Wave;
using Pattern = std::vector<SequencerNote>;

// A drum bar drawn as one character per step: 'x' a hit, 'o' a soft hit, anything else a rest.
Pattern Hits(std::string_view steps, int pitch = 0) {
    Pattern p;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == 'x' || steps[i] == 'o') p.push_back({static_cast<int>(i), 1, pitch, steps[i] == 'x' ? 1.0f : 0.55f});
    return p;
}

// A melodic bar: {step, length, pitch} per note.
Pattern Notes(std::initializer_list<std::array<int, 3>> notes, float velocity = 1) {
    Pattern p;
    for (const auto& n : notes) p.push_back({n[0], n[1], n[2], velocity});
    return p;
}

SequencerInstrument Tone(Wave wave, float volume, float attack = 0.01f, bool followsChord = true, float release = 0) {
    SequencerInstrument i;
    i.release = release;
    i.wave = wave;
    i.volume = volume;
    i.attack = attack;
    i.followsChord = followsChord;
    return i;
}

SequencerInstrument Drum(float volume, float brightness, float pitchDrop = 0, bool noise = true) {
    SequencerInstrument i;
    i.noise = noise;
    i.wave = Wave::Sine;
    i.volume = volume;
    i.brightness = brightness;
    i.attack = 0.001f;
    i.pitchDrop = pitchDrop;
    i.followsChord = false;
    return i;
}

SequencerTrack Track(SequencerInstrument instrument, std::vector<Pattern> patterns, float intensityFrom = 0) {
    return {instrument, std::move(patterns), intensityFrom};
}

// Pitches are semitones from A4; chord roots move the bass and the chords, while the melodies stay
// on the A minor pentatonic (A C D E G), which sits over every chord used here.
constexpr int A2 = -24, A3 = -12;
}  // namespace

SequencerSong LobbyTheme() {
    SequencerSong s;
    s.stepsPerSecond = 6;  // 90 beats a minute in sixteenths: a 2.7 s bar
    s.stepsPerBar = 16;
    s.chordRoots = {0, -4, 3, -2, 0, -4, -2, -2};  // Am F C G Am F G G
    s.seed = 0x10bb1;
    s.tracks.push_back(Track(Tone(Wave::Triangle, 0.14f, 0.03f, true, 0.3f),
                             {Notes({{0, 16, A2}}), Notes({{0, 8, A2}, {8, 8, A2 + 7}}), Notes({{0, 6, A2}, {6, 2, A2 + 12}, {8, 8, A2 + 7}})}));
    s.tracks.push_back(Track(Tone(Wave::Sine, 0.07f, 0.02f),
                             {Notes({{0, 2, A3}, {2, 2, A3 + 7}, {4, 2, 0}, {6, 2, A3 + 7}, {8, 2, A3}, {10, 2, A3 + 7}, {12, 2, 0}, {14, 2, A3 + 7}}),
                              Notes({{0, 4, A3}, {4, 4, A3 + 7}, {8, 4, 0}, {12, 4, A3 + 7}}),
                              Notes({{0, 2, A3 + 7}, {2, 2, 0}, {4, 2, 7}, {8, 2, A3 + 7}, {10, 2, 0}, {12, 4, 7}})}));
    s.tracks.push_back(Track(Tone(Wave::Triangle, 0.09f, 0.04f, false),
                             {Notes({{0, 4, 12}, {4, 4, 10}, {8, 8, 7}}), Notes({{0, 6, 3}, {6, 2, 5}, {8, 8, 7}}),
                              Notes({{4, 4, 15}, {8, 4, 12}, {12, 4, 10}}), Notes({}), Notes({{0, 8, 7}, {8, 8, 3}}),
                              Notes({{0, 3, 0}, {3, 3, 3}, {6, 2, 5}, {8, 8, 0}})}));
    return s;
}

SequencerSong BattleTheme() {
    SequencerSong s;
    s.stepsPerSecond = 9;  // 135 beats a minute in sixteenths: a 1.8 s bar
    s.stepsPerBar = 16;
    s.chordRoots = {0, 0, -4, -2, 0, 3, -4, -5};  // Am Am F G Am C F E
    s.seed = 0xba771e;
    // The ground every battle has: bass and kick.
    s.tracks.push_back(Track(Tone(Wave::Saw, 0.15f, 0.005f, true, 0.05f),
                             {Notes({{0, 2, A2}, {4, 2, A2}, {8, 2, A2}, {12, 2, A2}}),
                              Notes({{0, 3, A2}, {3, 1, A2}, {6, 2, A2 + 12}, {8, 3, A2}, {11, 1, A2}, {14, 2, A2 + 7}}),
                              Notes({{0, 2, A2}, {2, 2, A2}, {4, 2, A2 + 7}, {8, 2, A2}, {10, 2, A2}, {12, 2, A2 + 10}, {14, 2, A2 + 12}}),
                              Notes({{0, 8, A2}, {8, 8, A2 + 7}})}));
    s.tracks.push_back(Track(Drum(0.26f, 1, 30, false), {Hits("x.......x.......", -33), Hits("x.......x.x.....", -33),
                                                        Hits("x.....x.x.......", -33)}));
    // A sparse melody on top from the start, resting some bars.
    s.tracks.push_back(Track(Tone(Wave::Triangle, 0.1f, 0.01f, false),
                             {Notes({{0, 3, 12}, {4, 2, 10}, {6, 2, 7}, {8, 6, 3}}), Notes({}),
                              Notes({{0, 2, 7}, {2, 2, 10}, {4, 4, 12}, {10, 2, 15}, {12, 4, 12}}),
                              Notes({{8, 4, 5}, {12, 4, 3}}), Notes({{0, 6, 0}, {8, 2, 3}, {10, 2, 5}, {12, 4, 7}}), Notes({})}));
    // Layers that come in as the field fills.
    s.tracks.push_back(Track(Drum(0.18f, 0.9f), {Hits("..x...x...x...x."), Hits("o.x.o.x.o.x.o.xo"), Hits("..x..xx...x...x.")}, 0.1f));
    s.tracks.push_back(Track(Drum(0.45f, 0.35f), {Hits("....x.......x..."), Hits("....x.......x..o"), Hits("....x..o....x.x.")}, 0.3f));
    s.tracks.push_back(Track(Tone(Wave::Square, 0.14f, 0.003f),
                             {Notes({{0, 1, 0}, {2, 1, 7}, {4, 1, 12}, {6, 1, 7}, {8, 1, 0}, {10, 1, 7}, {12, 1, 12}, {14, 1, 15}}),
                              Notes({{0, 1, 12}, {2, 1, 7}, {4, 1, 0}, {6, 1, 7}, {8, 1, 12}, {10, 1, 7}, {12, 1, 0}, {14, 1, 7}}),
                              Notes({{0, 1, 0}, {1, 1, 7}, {4, 1, 0}, {5, 1, 7}, {8, 1, 0}, {9, 1, 12}, {12, 1, 7}, {13, 1, 0}}),
                              Notes({{0, 2, 7}, {4, 2, 12}, {8, 2, 7}, {12, 2, 19}})},
                             0.45f));
    s.tracks.push_back(Track(Tone(Wave::Saw, 0.15f, 0.05f, true, 0.2f),
                             {Notes({{0, 8, A3}, {8, 8, A3 + 7}}), Notes({{0, 16, A3 + 7}}), Notes({{0, 4, A3}, {4, 4, A3 + 7}, {8, 8, A3 + 12}})},
                             0.7f));
    return s;
}

namespace {
// A stinger in the lobby's tempo: one bar of `steps` that ends on A, where the lobby theme begins;
// its last notes ring on into the theme.
SequencerSong Stinger(int steps, Pattern melody, Pattern bass, std::uint32_t seed) {
    SequencerSong s;
    s.stepsPerSecond = 6;
    s.stepsPerBar = steps;
    s.bars = 1;
    s.seed = seed;
    s.tracks.push_back(Track(Tone(Wave::Square, 0.1f, 0.005f, false, 0.25f), {std::move(melody)}));
    s.tracks.push_back(Track(Tone(Wave::Triangle, 0.16f, 0.01f, false, 0.5f), {std::move(bass)}));
    return s;
}
}  // namespace

SequencerSong VictoryStinger() {
    // C E G C, then A major held: a bright lift that lands on A.
    return Stinger(24, Notes({{0, 2, 3}, {2, 2, 7}, {4, 2, 10}, {6, 2, 15}, {8, 9, 16}, {16, 12, 12}}),
                   Notes({{0, 9, A2 + 3}, {8, 9, A2 + 7}, {16, 12, A2}}), 0x71c7);
}

SequencerSong DefeatStinger() {
    // G F D, then a low A that fades: falling, and settling where the lobby starts.
    return Stinger(24, Notes({{0, 4, -2}, {4, 4, -4}, {8, 9, -7}, {16, 12, -12}}),
                   Notes({{0, 9, A2 + 10}, {8, 9, A2 + 5}, {16, 14, A2}}), 0xdefe);
}

float BattleIntensity(int enemiesAlive) {
    return std::clamp(static_cast<float>(enemiesAlive) / static_cast<float>(kFullBattle), 0.0f, 1.0f);
}

}  // namespace Client::GameMusic
