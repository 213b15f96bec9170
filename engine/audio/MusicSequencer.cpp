/*
 * Turns a song of steps into samples on demand. Render cuts the requested span at step borders;
 * StartStep turns the notes of each step that falls due into voices, which are then added onto the
 * caller's buffer, track by track, under a layer gain that follows the intensity. _position counts
 * samples and _nextStep is the first step not yet started, so the two must stay in agreement:
 * Advance derives the second from the first when sound is skipped. Pattern choice and accents are
 * hashed from seed, position and track, so no random state is carried along.
 */
#include "engine/audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kGlideSeconds = 2.0f;

// Each input gets its own multiplier, so bar and track do not simply trade places. The shifts
// carry high bits down into the low ones, which the callers pick out with % and & 0xff.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float WaveAt(Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
        // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::Saw: return 0.7f * (2 * phase - 1);
    }
    return 0;
}

// With from = 0.5 an intensity of 0.5 gives 0, 0.625 gives 0.5, and 0.75 or more gives 1. A
// threshold of 0 or less ignores the intensity.
float LayerGain(float intensity, float from) {
    if (from <= 0) return 1;
    return std::clamp((intensity - from) / MusicSequencer::kLayerRamp, 0.0f, 1.0f);
}
}  // namespace

// Repairs the values later used as divisors: steps per bar, the step rate (the negated test also
// catches NaN) and the number of chord roots. Gains start as for intensity 0, one per track in
// track order.
MusicSequencer::MusicSequencer(SequencerSong song, int sampleRate) : _song(std::move(song)), _rate(sampleRate) {
    _song.stepsPerBar = std::max(1, _song.stepsPerBar);
    if (!(_song.stepsPerSecond > 0)) _song.stepsPerSecond = 8;
    if (_song.chordRoots.empty()) _song.chordRoots.push_back(0);
    for (auto& t : _song.tracks) _layerGain.push_back(LayerGain(0, t.intensityFrom));
}

void MusicSequencer::intensity(float value) { _targetIntensity = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// The fraction is cut off: 44100 / 8 gives 5512, not 5512.5. Step borders and song length both use
// this whole number, so they agree. The minimum of 1 keeps Render moving and Advance's division
// valid.
std::int64_t MusicSequencer::samplesPerStep() const {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<float>(_rate) / _song.stepsPerSecond));
}

// Also 0 for a track without patterns, so check for that before indexing, as StartStep does.
int MusicSequencer::PatternOf(int track, std::int64_t bar) const {
    const auto& patterns = _song.tracks[static_cast<std::size_t>(track)].patterns;
    if (patterns.size() <= 1) return 0;
    return static_cast<int>(Hash(_song.seed, static_cast<std::uint32_t>(bar), static_cast<std::uint32_t>(track)) %
                            patterns.size());
}

bool MusicSequencer::finished() const {
    return _song.bars > 0 && _position >= static_cast<std::int64_t>(_song.bars) * _song.stepsPerBar * samplesPerStep();
}

void MusicSequencer::StartStep(std::int64_t step) {
    const std::int64_t bar = step / _song.stepsPerBar;
    const int inBar = static_cast<int>(step % _song.stepsPerBar);
    // Steps past the end start nothing, while Render goes on and lets the last voices ring out.
    if (_song.bars > 0 && bar >= _song.bars) return;
    const int root = _song.chordRoots[static_cast<std::size_t>(bar % static_cast<std::int64_t>(_song.chordRoots.size()))];
    const std::int64_t stepSamples = samplesPerStep();
    for (std::size_t t = 0; t < _song.tracks.size(); ++t) {
        const auto& track = _song.tracks[t];
        // A track is skipped only if it is silent now and its target is silent too. A layer about
        // to fade in thus gets its voices early, and one fading out keeps its notes.
        if (track.patterns.empty() || (_layerGain[t] <= 0 && LayerGain(_targetIntensity, track.intensityFrom) <= 0)) continue;
        const auto& inst = track.instrument;
        for (const auto& note : track.patterns[static_cast<std::size_t>(PatternOf(static_cast<int>(t), bar))]) {
            if (note.step != inBar) continue;
            Voice v;
            v.track = static_cast<int>(t);
            const int pitch = note.pitch + (inst.followsChord ? root : 0);
            v.hz = 440.0f * std::pow(2.0f, static_cast<float>(pitch) / 12.0f);
            // Sounds for 95% of its steps, leaving a short gap before the next note: 2 steps of
            // 5512 samples give 10472.
            v.length = std::max<std::int64_t>(1, std::max(1, note.length) * stepSamples * 95 / 100);
            // Multiplied in once per sample, this reaches the whole drop at the note's end; a
            // pitchDrop of 12 halves the frequency.
            v.dropPerSample = inst.pitchDrop > 0 ? std::pow(2.0f, -inst.pitchDrop / 12.0f / static_cast<float>(v.length)) : 1;
            // A touch of deterministic accent so repeated notes do not sound stamped out.
            const std::uint32_t h = Hash(_song.seed ^ 0xA5A5u, static_cast<std::uint32_t>(step), static_cast<std::uint32_t>(t));
            v.gain = inst.volume * note.velocity * (0.85f + 0.15f * static_cast<float>(h & 0xff) / 255.0f);
            v.noise = h | 1u;
            _voices.push_back(v);
        }
    }
}

void MusicSequencer::Render(float* out, int count) {
    int done = 0;
    const std::int64_t stepSamples = samplesPerStep();
    const float glide = static_cast<float>(1.0 / (kGlideSeconds * _rate));
    while (done < count) {
        while (_position >= _nextStep * stepSamples) StartStep(_nextStep++);
        // The loop above leaves the next border ahead of _position, so a chunk has at least one
        // sample, and no note can start inside it.
        const int chunk = static_cast<int>(std::min<std::int64_t>(count - done, _nextStep * stepSamples - _position));
        // Each layer's gain moves toward its target within the chunk, sample by sample, without clicks.
        for (std::size_t t = 0; t < _song.tracks.size(); ++t) {
            const float target = LayerGain(_targetIntensity, _song.tracks[t].intensityFrom);
            const float from = _layerGain[t];
            const float to = target > from ? std::min(target, from + glide * static_cast<float>(chunk))
                                           : std::max(target, from - glide * static_cast<float>(chunk));
            _layerGain[t] = to;
            const auto& inst = _song.tracks[t].instrument;
            const float k = std::clamp(inst.brightness, 0.01f, 1.0f);
            for (auto& v : _voices) {
                if (v.track != static_cast<int>(t)) continue;
                const int n = static_cast<int>(std::min<std::int64_t>(chunk, v.length - v.sample));
                const float attackSamples = std::max(1.0f, inst.attack * static_cast<float>(_rate));
                const float releaseSamples = inst.release * static_cast<float>(_rate);
                for (int i = 0; i < n; ++i) {
                    const float layer = from + (to - from) * static_cast<float>(i) / static_cast<float>(chunk);
                    const float s = static_cast<float>(v.sample);
                    const float t01 = s / static_cast<float>(v.length);
                    // With a release the note holds at 1 and falls linearly at its end. Without
                    // one it decays all along: halfway through, 0.5 * 0.5 * 1.5 = 0.375.
                    const float fade = releaseSamples > 0
                                           ? std::min(1.0f, (static_cast<float>(v.length) - s) / releaseSamples)
                                           : (1 - t01) * (1 - t01) * (1 + t01);
                    const float envelope = std::min(1.0f, s / attackSamples) * fade;
                    float wave;
                    if (inst.noise) {
                        v.noise = v.noise * 1664525u + 1013904223u;
                        const float white = static_cast<float>(v.noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
                        v.filtered += k * (white - v.filtered);
                        wave = v.filtered;
                    } else {
                        v.phase += v.hz / static_cast<float>(_rate);
                        // Keeps the phase in [0, 1), as WaveAt expects.
                        v.phase -= std::floor(v.phase);
                        v.hz *= v.dropPerSample;
                        wave = WaveAt(inst.wave, v.phase);
                    }
                    out[done + i] += v.gain * layer * envelope * wave;
                    ++v.sample;
                }
            }
        }
        std::erase_if(_voices, [](const Voice& v) { return v.sample >= v.length; });
        _position += chunk;
        done += chunk;
    }
}

// Voices are cleared even when count is 0 or negative; the position does not go back.
void MusicSequencer::Advance(int count) {
    // Nobody hears the notes in between: drop them and pick up at the next step.
    _position += std::max(0, count);
    _voices.clear();
    const std::int64_t stepSamples = samplesPerStep();
    // Rounds up, so a step begun in the skipped span is not started late: with 5512 samples per
    // step, position 6000 gives step 2, while exactly 5512 gives step 1, still to be played.
    _nextStep = (_position + stepSamples - 1) / stepSamples;
    // Nobody hears the glide, so the gains jump straight to their targets.
    for (std::size_t t = 0; t < _song.tracks.size(); ++t) _layerGain[t] = LayerGain(_targetIntensity, _song.tracks[t].intensityFrom);
}

}  // namespace Engine
