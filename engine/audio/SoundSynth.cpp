/*
 * Adds tones and filtered noise into one growing sample buffer. Tone and Noise first let Reserve
 * lengthen the clip with silence, then add their part on top, so parts may overlap and come in any
 * order. Normalize scales what is there at that moment, so it belongs after the last part and
 * before the samples are taken.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float WaveAt(Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
        case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::Saw: return 0.7f * (2 * phase - 1);
    }
    return 0;
}

// 1 at the start, falling to 0 at the end; the curve keeps some body before it fades.
float Decay(float t) { return (1 - t) * (1 - t) * (1 + t); }
}  // namespace

SoundSynth::SoundSynth(int sampleRate) : _rate(sampleRate) {}

// Grows the clip and never shortens it, so a part ending early leaves a longer one whole. At 44100
// Hz an end of 0.5 s needs 22050 samples.
void SoundSynth::Reserve(float end) {
    auto n = static_cast<std::size_t>(std::ceil(std::max(end, 0.0f) * static_cast<float>(_rate)));
    if (_samples.size() < n) _samples.resize(n, 0.0f);
}

SoundSynth& SoundSynth::Tone(float start, float duration, float fromHz, float toHz, Wave wave, float volume,
                             float attack) {
    // Written as a negation so that a NaN duration is turned away as well.
    if (!(duration > 0)) return *this;
    Reserve(start + duration);
    const auto first = static_cast<std::size_t>(start * static_cast<float>(_rate));
    const auto count = static_cast<std::size_t>(duration * static_cast<float>(_rate));
    float phase = 0;
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        float seconds = static_cast<float>(i) / static_cast<float>(_rate);
        float hz = fromHz + (toHz - fromHz) * t;
        // The phase is summed up sample by sample, so a gliding pitch bends the wave without
        // jumps.
        phase += hz / static_cast<float>(_rate);
        phase -= std::floor(phase);
        float envelope = std::min(1.0f, attack > 0 ? seconds / attack : 1.0f) * Decay(t);
        _samples[first + i] += volume * envelope * WaveAt(wave, phase);
    }
    return *this;
}

SoundSynth& SoundSynth::Noise(float start, float duration, float volume, float brightness, std::uint32_t seed) {
    if (!(duration > 0)) return *this;
    Reserve(start + duration);
    const auto first = static_cast<std::size_t>(start * static_cast<float>(_rate));
    const auto count = static_cast<std::size_t>(duration * static_cast<float>(_rate));
    // The floor keeps the filter moving at brightness 0; at 1 the output equals the white noise.
    const float k = std::clamp(brightness, 0.01f, 1.0f);
    std::uint32_t state = seed * 747796405u + 2891336453u;
    float filtered = 0;
    for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;  // own generator: the game's random stream is untouched
        float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        filtered += k * (white - filtered);
        float t = static_cast<float>(i) / static_cast<float>(count);
        _samples[first + i] += volume * Decay(t) * filtered;
    }
    return *this;
}

// A loudest sample of 0.5 and a peak of 0.9 scale everything by 1.8. A silent or empty clip stays
// as it is, which avoids dividing by zero.
SoundSynth& SoundSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : _samples) s *= peak / loudest;
    return *this;
}

}  // namespace Engine
