#pragma once
// Sound effects and music: a small mixer of mono clips into one mono output at 44.1 kHz. Output
// goes to the sound device when one is opened (window mode), else the frame loop mixes what each
// frame's real length needs, into nothing or into a WAV capture for tests. No device is never an
// error: the game then plays silently. Mixing runs on unscaled time, so a paused game still plays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MusicSequencer.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

enum class AudioBus { Music, Effects };

class AudioSystem : public FrameSystem {
public:
    static constexpr int kSampleRate = 44100;

    AudioSystem();
    ~AudioSystem() override;

    // The running world's mixer.
    static AudioSystem& Get();

    // A clip of samples in [-1, 1] at kSampleRate; a name given again replaces the clip (voices
    // already playing keep the old one).
    void AddSound(const std::string& name, std::vector<float> samples);
    bool HasSound(const std::string& name) const;
    // An effect, once. An unknown name is logged once and plays nothing.
    void Play(const std::string& name, float volume = 1);
    // A song played by a sequencer as music (a name given again replaces it for later plays).
    void AddMusic(const std::string& name, SequencerSong song);
    // Plays a clip or a song as music, replacing the current one; the same name keeps playing on. An
    // empty name stops the music. With `then`, the music plays once and `then` follows it (a stinger
    // leading into a theme); asking for `then` meanwhile lets the stinger finish.
    void PlayMusic(const std::string& name, const std::string& then = {});
    std::string music() const;
    // 0..1, handed to the playing song (its layers follow it); kept across songs.
    void musicIntensity(float value);
    // 0..1 per bus, applied at once to what is playing.
    void volume(AudioBus bus, float value);
    float volume(AudioBus bus) const;
    int voicesPlaying() const;

    // Opens the default sound device. False (with the reason) when there is none; frames then mix
    // into nothing. Not with a capture.
    bool OpenDevice(std::string& error);
    void CloseDevice();
    bool deviceOpen() const;
    // Everything mixed from now on is kept for WriteCapture, and no device is opened.
    void StartCapture();
    bool capturing() const { return _capturing; }
    const std::vector<float>& captured() const { return _captured; }
    bool WriteCapture(const std::filesystem::path& file, std::string& error) const;

    // Mixes the next `count` samples of every voice into `out` (overwritten).
    void Mix(float* out, int count);

    // Moves every voice and the music on by `count` samples as Mix would, without mixing them.
    void Advance(int count);

    // Without a device: this frame's real length of sound, mixed into the capture when there is
    // one; otherwise the voices and the music only move on (nobody listens).
    void PlatformEvents(World& world) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _capturing = false;
    std::vector<float> _captured;
    std::vector<float> _buffer;
    double _owedSamples = 0;
};

}  // namespace Engine
