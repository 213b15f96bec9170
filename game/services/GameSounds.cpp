#include "game/services/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "game/services/GameMusic.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventRouter.h"

namespace Client::GameSounds {

namespace {
using Engine::SoundSynth;
using Engine::Wave;
constexpr int kRate = Engine::AudioSystem::kSampleRate;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

}  // namespace

// Every weapon sounds like its element and its kind; tone and noise differ in pitch, glide and
// colour from one weapon to the next, so no two shots share a waveform.
void InstallWeapons(const auto& add) {
    {  // fire gun: a bright roaring whoosh
        SoundSynth s(kRate);
        s.Noise(0, 0.22f, 1, 0.7f, 31).Tone(0, 0.2f, 520, 260, Wave::Saw, 0.5f, 0.01f).Tone(0, 0.1f, 1400, 900, Wave::Sine, 0.3f);
        add("shot-fire-gun", s, 0.5f);
        SoundSynth i(kRate);  // a sizzling pop
        i.Noise(0, 0.25f, 1, 0.8f, 32).Tone(0, 0.08f, 420, 160, Wave::Square, 0.5f, 0.001f);
        add("impact-fire-gun", i, 0.45f);
    }
    {  // earth gun: a heavy sling thump
        SoundSynth s(kRate);
        s.Tone(0, 0.18f, 160, 55, Wave::Sine, 1, 0.002f).Noise(0, 0.1f, 0.5f, 0.08f, 33);
        add("shot-earth-gun", s, 0.55f);
        SoundSynth i(kRate);  // a stone hitting: a low thud with grit
        i.Tone(0, 0.14f, 110, 40, Wave::Sine, 1, 0.001f).Noise(0, 0.12f, 0.7f, 0.25f, 34).Noise(0.03f, 0.05f, 0.3f, 0.6f, 35);
        add("impact-earth-gun", i, 0.5f);
    }
    {  // fire meteor: a rising call, then the fall's roar and a blast
        SoundSynth s(kRate);
        s.Tone(0, 0.45f, 220, 880, Wave::Saw, 0.6f, 0.05f).Noise(0.05f, 0.4f, 0.4f, 0.35f, 36);
        add("shot-fire-meteor", s, 0.45f);
        SoundSynth i(kRate);
        i.Noise(0, 0.8f, 1, 0.3f, 37).Tone(0, 0.6f, 75, 30, Wave::Sine, 1, 0.002f).Noise(0.02f, 0.3f, 0.4f, 0.9f, 38);
        add("impact-fire-meteor", i, 0.65f);
    }
    {  // earth meteor: a ground rumble, then a crash with rubble
        SoundSynth s(kRate);
        s.Noise(0, 0.5f, 1, 0.04f, 39).Tone(0, 0.5f, 60, 48, Wave::Triangle, 0.8f, 0.08f);
        add("shot-earth-meteor", s, 0.5f);
        SoundSynth i(kRate);
        i.Tone(0, 0.7f, 55, 28, Wave::Triangle, 1, 0.002f).Noise(0, 0.6f, 0.9f, 0.07f, 40);
        for (int k = 0; k < 6; ++k) i.Noise(0.08f + 0.07f * static_cast<float>(k), 0.04f, 0.35f, 0.5f, 41 + static_cast<std::uint32_t>(k));
        add("impact-earth-meteor", i, 0.65f);
    }
    {  // ice spray: a cold hiss with a high shimmer
        SoundSynth s(kRate);
        s.Noise(0, 0.3f, 1, 0.95f, 47).Tone(0, 0.3f, 2600, 2400, Wave::Sine, 0.15f, 0.05f);
        add("shot-ice-spray", s, 0.35f);
        SoundSynth i(kRate);  // frost settling: a short soft tick
        i.Noise(0, 0.06f, 1, 0.9f, 48);
        add("impact-ice-spray", i, 0.25f);
    }
    {  // ice splash: a glassy chime as it is cast, shattering where it lands
        SoundSynth s(kRate);
        const float partials[][2] = {{1320, 1}, {1980, 0.6f}, {2970, 0.4f}};
        for (auto& [hz, volume] : partials) s.Tone(0, 0.35f, hz * 0.9f, hz, Wave::Triangle, volume, 0.002f);
        add("shot-ice-splash", s, 0.35f);
        SoundSynth i(kRate);
        i.Noise(0, 0.35f, 1, 1, 49).Noise(0, 0.1f, 0.6f, 0.3f, 50).Tone(0, 0.12f, 240, 120, Wave::Sine, 0.4f, 0.001f);
        add("impact-ice-splash", i, 0.5f);
    }
    {  // lightning wave: a zap falling fast, then crackles along the lane
        SoundSynth s(kRate);
        s.Tone(0, 0.16f, 2400, 180, Wave::Square, 0.8f, 0.001f).Noise(0, 0.08f, 0.5f, 1, 51);
        add("shot-lightning-wave", s, 0.45f);
        SoundSynth i(kRate);
        i.Tone(0, 0.5f, 98, 96, Wave::Square, 0.4f, 0.005f);
        for (int k = 0; k < 8; ++k) i.Noise(0.055f * static_cast<float>(k), 0.03f, 1, 1, 52 + static_cast<std::uint32_t>(k));
        add("impact-lightning-wave", i, 0.5f);
    }
}

void InstallEnemiesAndDoor(const auto& add) {
    for (int stage = 0; stage < kDoorStages; ++stage) {
        // Lower, longer, louder and more splintered the weaker the door.
        const float f = static_cast<float>(stage) / static_cast<float>(kDoorStages - 1);
        SoundSynth s(kRate);
        s.Tone(0, 0.3f + 0.3f * f, 85 - 30 * f, 45 - 17 * f, Wave::Sine, 1, 0.002f)
            .Noise(0, 0.25f + 0.25f * f, 0.7f + 0.3f * f, 0.12f - 0.05f * f, 60 + static_cast<std::uint32_t>(stage));
        if (stage > 0) s.Noise(0.02f, 0.08f + 0.08f * f, 0.45f * f, 0.7f, 64 + static_cast<std::uint32_t>(stage));
        add(std::string(kDoorBlow) + "-" + std::to_string(stage), s, 0.45f + 0.15f * f);
    }
    const float grunts[kGrunts][2] = {{150, 105}, {115, 80}, {190, 140}};
    for (int v = 0; v < kGrunts; ++v) {
        // A voiced "hup": a buzzy falling tone under breath noise.
        SoundSynth s(kRate);
        s.Tone(0, 0.2f, grunts[v][0], grunts[v][1], Wave::Saw, 1, 0.02f)
            .Tone(0, 0.2f, grunts[v][0] * 2, grunts[v][1] * 2, Wave::Triangle, 0.3f, 0.02f)
            .Noise(0, 0.16f, 0.35f, 0.2f, 70 + static_cast<std::uint32_t>(v));
        add(std::string(kEnemyGrunt) + "-" + std::to_string(v), s, 0.22f);
    }
}

void Install() {
    auto& audio = Engine::AudioSystem::Get();
    auto add = [&](const std::string& name, SoundSynth& s, float peak) { audio.AddSound(name, s.Normalize(peak).Take()); };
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
        const int run[kCoinNotes] = {0, 2, 5, 7, 9};  // up the pentatonic scale
        for (int i = 0; i < kCoinNotes; ++i) {
            SoundSynth s(kRate);
            s.Tone(0, 0.07f, Note(14 + run[i]), Note(14 + run[i]), Wave::Square, 0.8f)
                .Tone(0.06f, 0.18f, Note(19 + run[i]), Note(19 + run[i]), Wave::Square, 0.8f);
            add(std::string(kCoin) + "-" + std::to_string(i), s, 0.3f);
        }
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
    InstallWeapons(add);
    InstallEnemiesAndDoor(add);
    audio.AddMusic(kMusicLobby, GameMusic::LobbyTheme());
    audio.AddMusic(kMusicBattle, GameMusic::BattleTheme());
    audio.AddMusic(kMusicVictory, GameMusic::VictoryStinger());
    audio.AddMusic(kMusicDefeat, GameMusic::DefeatStinger());
    Engine::PointerEventRouter::Get().onClick([] { Play(kClick); });
}

void Play(const char* name, float volume) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().Play(name, volume);
}

void Music(const char* name) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().PlayMusic(name);
}

void Stinger(const char* name) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().PlayMusic(name, kMusicLobby);
}

void EnemiesAlive(int count) {
    if (Engine::World::HasCurrent()) Engine::AudioSystem::Get().musicIntensity(GameMusic::BattleIntensity(count));
}

void PlayDoorBlow(float healthLeft) {
    const int stage = std::clamp(static_cast<int>((1 - healthLeft) * kDoorStages), 0, kDoorStages - 1);
    Play((std::string(kDoorBlow) + "-" + std::to_string(stage)).c_str());
}

void PlayCoin() {
    if (!Engine::World::HasCurrent()) return;
    static double last = -1;
    static int step = 0;
    const double now = Engine::World::Current().unscaledTime();
    if (now >= last && now - last < kCoinGap) return;
    step = now >= last && now - last < kCoinRunGap ? std::min(step + 1, kCoinNotes - 1) : 0;
    last = now;
    Play((std::string(kCoin) + "-" + std::to_string(step)).c_str());
}

void PlayGrunt(int voice) {
    Play((std::string(kEnemyGrunt) + "-" + std::to_string(((voice % kGrunts) + kGrunts) % kGrunts)).c_str());
}

}  // namespace Client::GameSounds
