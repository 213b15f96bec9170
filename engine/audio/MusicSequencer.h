#pragma once
// Music played from patterns instead of a fixed loop: a song is a few tracks (instruments), each with
// a handful of one-bar patterns; every bar each track picks one of its patterns from a hash of the
// song's seed and the bar's number, and the song's chord roots transpose the notes bar by bar. So a
// song does not repeat exactly, yet is the same on every run. Tracks may be layers that fade in as
// the song's intensity (0..1, set by whoever plays it) rises. Rendering is additive and cheap: a
// few oscillators per step, no allocation per sample.
#include <cstdint>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace Engine {

struct SequencerInstrument {
    Wave wave = Wave::Sine;
    float volume = 0.2f;
    float attack = 0.01f;
    // 0: a plucked note that decays over its length; above 0, a held note that fades out only over
    // its last `release` seconds (pads, held chords).
    float release = 0;
    bool noise = false;       // filtered noise instead of a tone (drums)
    float brightness = 1;     // noise low-pass 0..1
    float pitchDrop = 0;      // semitones the pitch glides down over a note (a kick's thump)
    bool followsChord = true; // notes move with the bar's chord root
};

struct SequencerNote {
    int step = 0;        // within the bar
    int length = 1;      // in steps
    int pitch = 0;       // semitones from A4 (before the chord root)
    float velocity = 1;
};

struct SequencerTrack {
    SequencerInstrument instrument;
    std::vector<std::vector<SequencerNote>> patterns;  // one bar each; an empty list rests
    // The layer sounds fully from intensityFrom + kLayerRamp on and is silent at intensityFrom and below
    // (0 sounds from the start).
    float intensityFrom = 0;
};

struct SequencerSong {
    float stepsPerSecond = 8;
    int stepsPerBar = 16;
    std::vector<int> chordRoots{0};  // semitones per bar, cycling
    std::vector<SequencerTrack> tracks;
    std::uint32_t seed = 1;
    int bars = 0;  // 0 loops for ever; else the song ends after this many bars (a stinger)
};

class MusicSequencer {
public:
    static constexpr float kLayerRamp = 0.25f;

    MusicSequencer(SequencerSong song, int sampleRate);

    // The target 0..1; layers glide toward it over about two seconds.
    void intensity(float value);
    float intensity() const { return _targetIntensity; }
    // Adds the next `count` samples onto `out`.
    void Render(float* out, int count);
    // Moves the song on by `count` samples without making a sound (nobody listens).
    void Advance(int count);
    // A finite song's bars are over (its last notes may still ring: see silent()).
    bool finished() const;
    bool silent() const { return _voices.empty(); }
    // The pattern a track plays in a bar: a pure function of the seed, so tests can see the variation.
    int PatternOf(int track, std::int64_t bar) const;

private:
    struct Voice {
        int track = 0;
        float phase = 0, hz = 0, dropPerSample = 0;
        float gain = 0;
        std::int64_t sample = 0, length = 0;
        std::uint32_t noise = 0;
        float filtered = 0;
    };
    void StartStep(std::int64_t step);
    std::int64_t samplesPerStep() const;

    SequencerSong _song;
    int _rate;
    std::int64_t _position = 0;  // samples since the start
    std::int64_t _nextStep = 0;  // the step whose notes start next
    std::vector<Voice> _voices;
    std::vector<float> _layerGain;
    float _targetIntensity = 0;
};

}  // namespace Engine
