#include "game/services/GameSounds.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventRouter.h"

namespace Client::GameSounds {

namespace {
using Engine::SoundSynth;
using Engine::Wave;
constexpr int kRate = Engine::AudioSystem::kSampleRate;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A looping accompaniment: a bass note and a broken chord per bar. Every tone ends inside the
// loop, so the seam is silent.
std::vector<float> MusicLoop(const std::vector<std::array<int, 4>>& bars, float barSeconds, int stepsPerBar,
                             float volume) {
    SoundSynth s(kRate);
    const float step = barSeconds / static_cast<float>(stepsPerBar);
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const float t0 = static_cast<float>(b) * barSeconds;
        s.Tone(t0, barSeconds * 0.95f, Note(bars[b][0] - 24), Note(bars[b][0] - 24), Wave::Triangle, volume * 0.9f, 0.02f);
        for (int i = 0; i < stepsPerBar; ++i)
            s.Tone(t0 + static_cast<float>(i) * step, step * 0.9f, Note(bars[b][1 + i % 3]), Note(bars[b][1 + i % 3]),
                   Wave::Sine, volume * 0.5f, 0.01f);
    }
    // Pads to the exact loop length.
    s.Tone(static_cast<float>(bars.size()) * barSeconds - 0.001f, 0.001f, 1, 1, Wave::Sine, 0);
    return s.Take();
}
}  // namespace

void Install() {
    auto& audio = Engine::AudioSystem::Get();
    auto add = [&](const char* name, SoundSynth& s, float peak) { audio.AddSound(name, s.Normalize(peak).Take()); };
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.14f, 1100, 320, Wave::Square, 1).Noise(0, 0.05f, 0.4f, 0.8f, 11);
        add(kShotGun, s, 0.55f);
    }
    {
        SoundSynth s(kRate);
        s.Noise(0, 0.35f, 1, 0.15f, 12).Tone(0, 0.35f, 200, 500, Wave::Saw, 0.4f, 0.05f);
        add(kShotRemote, s, 0.5f);
    }
    {
        SoundSynth s(kRate);
        s.Noise(0, 0.18f, 1, 0.6f, 13).Tone(0, 0.18f, 700, 900, Wave::Triangle, 0.3f);
        add(kShotSpray, s, 0.45f);
    }
    {
        SoundSynth s(kRate);
        s.Noise(0, 0.12f, 1, 0.3f, 14).Tone(0, 0.12f, 180, 60, Wave::Sine, 0.8f);
        add(kImpactGun, s, 0.5f);
    }
    {
        SoundSynth s(kRate);
        s.Noise(0, 0.5f, 1, 0.1f, 15).Tone(0, 0.4f, 90, 40, Wave::Sine, 1);
        add(kImpactRemote, s, 0.65f);
    }
    {
        SoundSynth s(kRate);
        s.Noise(0, 0.08f, 1, 0.5f, 16);
        add(kImpactSpray, s, 0.3f);
    }
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.09f, 320, 200, Wave::Square, 1).Noise(0, 0.04f, 0.5f, 0.5f, 17);
        add(kEnemyHit, s, 0.4f);
    }
    {
        // Inharmonic partials of a struck plate with a short bright tick: a clank, where every hit
        // above is a low thud or a noise burst.
        SoundSynth s(kRate);
        s.Noise(0, 0.015f, 0.5f, 1, 20);
        const float partials[][2] = {{1180, 1}, {1730, 0.7f}, {2650, 0.55f}, {3410, 0.4f}};
        for (auto& [hz, volume] : partials) s.Tone(0, 0.32f, hz, hz * 0.99f, Wave::Sine, volume, 0.001f);
        add(kImmune, s, 0.45f);
    }
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.45f, 420, 70, Wave::Saw, 1).Noise(0.05f, 0.35f, 0.6f, 0.2f, 18);
        add(kEnemyDeath, s, 0.5f);
    }
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.35f, 80, 45, Wave::Sine, 1).Noise(0, 0.25f, 0.8f, 0.12f, 19);
        add(kDoorBlow, s, 0.7f);
    }
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.07f, Note(14), Note(14), Wave::Square, 0.8f).Tone(0.06f, 0.18f, Note(19), Note(19), Wave::Square, 0.8f);
        add(kCoin, s, 0.3f);
    }
    {
        SoundSynth s(kRate);  // C5 E5 G5, then C6 held
        const int notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 3; ++i) s.Tone(0.14f * static_cast<float>(i), 0.16f, Note(notes[i]), Note(notes[i]), Wave::Square, 0.7f);
        s.Tone(0.42f, 0.6f, Note(notes[3]), Note(notes[3]), Wave::Square, 0.7f).Tone(0.42f, 0.6f, Note(10), Note(10), Wave::Triangle, 0.5f);
        add(kVictory, s, 0.6f);
    }
    {
        SoundSynth s(kRate);  // G4 F4 D4, then C4 sliding down
        const int notes[] = {-2, -4, -7};
        for (int i = 0; i < 3; ++i) s.Tone(0.25f * static_cast<float>(i), 0.28f, Note(notes[i]), Note(notes[i]), Wave::Triangle, 0.8f);
        s.Tone(0.75f, 0.7f, Note(-9), Note(-11), Wave::Triangle, 0.8f);
        add(kDefeat, s, 0.6f);
    }
    {
        SoundSynth s(kRate);
        s.Tone(0, 0.03f, 1600, 1200, Wave::Sine, 1, 0.001f);
        add(kClick, s, 0.35f);
    }
    // Bars: bass, then the three chord notes (semitones from A4).
    audio.AddSound(kMusicLobby, MusicLoop({{3, 3, 7, 10}, {-2, -2, 2, 5}, {0, 0, 3, 7}, {-4, -4, 0, 3}}, 2.0f, 4, 0.25f));
    audio.AddSound(kMusicBattle, MusicLoop({{0, 0, 3, 7}, {0, 0, 3, 7}, {-4, -4, 0, 3}, {-2, -2, 2, 5}}, 1.2f, 8, 0.25f));
    Engine::PointerEventRouter::Get().onClick([] { Play(kClick); });
}

void Play(const char* name, float volume) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().Play(name, volume);
}

void Music(const char* name) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().PlayMusic(name);
}

}  // namespace Client::GameSounds
