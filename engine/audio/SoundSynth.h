#pragma once
// Builds sound clips from tones and noise, so the game's sounds are made at start-up from a few
// numbers instead of shipped as files. Every part is added onto the clip, which grows as needed.
#include <cstdint>
#include <vector>

namespace Engine {

enum class Wave { Sine, Square, Triangle, Saw };

class SoundSynth {
public:
    explicit SoundSynth(int sampleRate);

    // A tone from `start` for `duration` seconds, its pitch gliding from `fromHz` to `toHz`, with a
    // linear attack and an exponential-looking decay to silence at its end.
    SoundSynth& Tone(float start, float duration, float fromHz, float toHz, Wave wave, float volume,
                     float attack = 0.005f);
    // White noise through a one-pole low-pass (`brightness` 0..1, 1 unfiltered), decaying like a tone.
    // Seeded per call, so a clip is the same on every run.
    SoundSynth& Noise(float start, float duration, float volume, float brightness, std::uint32_t seed = 1);
    // Scales the clip so its loudest sample has this magnitude.
    SoundSynth& Normalize(float peak);

    const std::vector<float>& samples() const { return _samples; }
    std::vector<float> Take() { return std::move(_samples); }

private:
    void Reserve(float end);

    int _rate;
    std::vector<float> _samples;
};

}  // namespace Engine
