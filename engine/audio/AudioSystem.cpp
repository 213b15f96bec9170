/*
 * Mixes sound effects and one piece of music into mono float samples. Samples are pulled by the
 * SDL device's callback, or produced from PlatformEvents for the browser output or a capture; with
 * no listener, Advance moves the same positions on without summing. Clips, voices and music are
 * shared between the game and the audio thread, so the methods that use them take the Impl lock.
 * AddSound and AddMusic must come before a name can be played.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/audio/WavFile.h"
#include "engine/audio/WebAudioOut.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
using Clip = std::shared_ptr<const std::vector<float>>;
// Voices beyond this are dropped (the oldest effect first), so a burst of sounds cannot pile up.
constexpr std::size_t kMaxVoices = 32;
}  // namespace

// StartMusic, MusicEnded, RunMusic and RunTail expect the caller to hold `lock` and must not take
// it themselves, as std::mutex is not recursive.
struct AudioSystem::Impl {
    struct Voice {
        // Shared ownership lets a voice finish its old samples when AddSound replaces the clip of
        // that name.
        Clip clip;
        std::size_t position = 0;
        float volume = 1;
    };
    // The device's callback runs on its own thread: everything below is guarded.
    mutable std::mutex lock;
    std::unordered_map<std::string, Clip> clips;
    std::vector<Voice> voices;
    std::unordered_map<std::string, SequencerSong> songs;
    // The music is a clip or a song; `then` follows it once it ends.
    Clip music;
    std::size_t musicPosition = 0;
    std::unique_ptr<MusicSequencer> song;
    // A finished stinger's last notes ring on under the music that follows it.
    std::unique_ptr<MusicSequencer> tail;
    std::string musicName, thenName;
    float intensity = 0;
    // Scratch space: a sequencer renders here first, so that musicVolume can be applied before the
    // sum.
    std::vector<float> songBuffer;
    float musicVolume = 1, effectsVolume = 1;
    // Shared by Play and StartMusic, so a name unknown to both is logged once in total.
    std::set<std::string> unknownLogged;
    SDL_AudioDeviceID device = 0;
    bool audioStarted = false;
    bool webOut = false;  // the browser's AudioWorklet plays what PlatformEvents mixes ahead

    // Under the lock. An unknown name stops the music (logged once).
    void StartMusic(const std::string& name, const std::string& then) {
        // Everything is cleared before the lookup, so an empty or unknown name leaves silence and
        // an empty musicName.
        tail.reset();
        music.reset();
        song.reset();
        musicPosition = 0;
        musicName.clear();
        thenName.clear();
        if (name.empty()) return;
        // A song wins over a clip of the same name.
        if (auto it = songs.find(name); it != songs.end()) {
            song = std::make_unique<MusicSequencer>(it->second, kSampleRate);
            song->intensity(intensity);
        } else if (auto clip = clips.find(name); clip != clips.end()) {
            music = clip->second;
        } else {
            if (unknownLogged.insert(name).second) Log::Warning("AudioSystem.PlayMusic(notFoundSound=" + name + ")");
            return;
        }
        musicName = name;
        thenName = then;
    }

    // A song ends by itself. A clip ends only when something is to follow it; otherwise it loops
    // for good.
    bool MusicEnded() const {
        if (song) return song->finished();
        return !thenName.empty() && music && musicPosition >= music->size();
    }

    // Moves the music on by `count` samples, adding it onto `out` unless that is null.
    void RunMusic(float* out, int count) {
        // Runs before the music, so a tail created further down starts with the next block. Its
        // song has already rendered to the end of this one.
        RunTail(out, count);
        int done = 0;
        while (music || song) {
            // Tested before the block is checked for being full, so music that ends exactly on the
            // block's last sample hands over within this call.
            if (MusicEnded()) {
                if (thenName.empty()) {
                    StartMusic("", "");
                    break;
                }
                // Moved out first, because StartMusic would otherwise destroy the song whose notes
                // should ring on.
                auto ringing = std::move(song);
                // Passes a copy, since StartMusic takes references and clears thenName before it
                // looks up the name.
                StartMusic(std::string(thenName), "");
                if (ringing && !ringing->silent()) tail = std::move(ringing);
                continue;
            }
            if (done >= count) break;
            int n = count - done;
            // A song takes all that is left of the block, so its end is noticed only afterwards
            // and its follower starts with the next block.
            if (song) {
                if (!out || musicVolume <= 0) {
                    // At zero volume the song still moves on, so turning the volume up again finds
                    // it at the right place.
                    song->Advance(n);
                } else {
                    songBuffer.assign(static_cast<std::size_t>(n), 0.0f);
                    song->Render(songBuffer.data(), n);
                    for (int i = 0; i < n; ++i) out[done + i] += songBuffer[static_cast<std::size_t>(i)] * musicVolume;
                }
            } else {
                const auto& s = *music;
                // An empty looping clip has no sample to read and would index out of range below.
                if (s.empty()) break;
                const bool once = !thenName.empty();
                // Cuts the run at the clip's end. With 100 samples left and a block of 1024, 100
                // are mixed here and the following music fills the other 924.
                if (once) n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), s.size() - musicPosition));
                for (int i = 0; i < n; ++i) {
                    if (out) out[done + i] += s[musicPosition] * musicVolume;
                    if (++musicPosition >= s.size() && !once) musicPosition = 0;
                }
            }
            done += n;
        }
    }

    void RunTail(float* out, int count) {
        if (!tail) return;
        // When nothing would be heard, the tail is dropped rather than advanced.
        if (!out || musicVolume <= 0) {
            tail.reset();
            return;
        }
        songBuffer.assign(static_cast<std::size_t>(count), 0.0f);
        tail->Render(songBuffer.data(), count);
        for (int i = 0; i < count; ++i) out[i] += songBuffer[static_cast<std::size_t>(i)] * musicVolume;
        if (tail->silent()) tail.reset();
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<AudioSystem*>(user);
        // SDL counts in bytes while Mix counts in samples: 4096 bytes are 1024 floats.
        self->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
    }
};

AudioSystem::AudioSystem() : _impl(std::make_unique<Impl>()) {}
// The device must be closed while _impl still exists, because its callback mixes from that state.
AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() { return World::Current().System<AudioSystem>(); }

void AudioSystem::AddSound(const std::string& name, std::vector<float> samples) {
    // Built before the lock is taken, so the audio thread does not wait for the allocation.
    auto clip = std::make_shared<const std::vector<float>>(std::move(samples));
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->clips[name] = std::move(clip);
}

bool AudioSystem::HasSound(const std::string& name) const {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->clips.count(name) > 0;
}

void AudioSystem::Play(const std::string& name, float volume) {
    std::lock_guard<std::mutex> g(_impl->lock);
    auto it = _impl->clips.find(name);
    if (it == _impl->clips.end()) {
        if (_impl->unknownLogged.insert(name).second) Log::Warning("AudioSystem.Play(notFoundSound=" + name + ")");
        return;
    }
    // Voices are appended and removed in order, so the first one is the oldest.
    if (_impl->voices.size() >= kMaxVoices) _impl->voices.erase(_impl->voices.begin());
    _impl->voices.push_back({it->second, 0, std::clamp(volume, 0.0f, 1.0f)});
}

void AudioSystem::AddMusic(const std::string& name, SequencerSong song) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->songs[name] = std::move(song);
}

void AudioSystem::PlayMusic(const std::string& name, const std::string& then) {
    std::lock_guard<std::mutex> g(_impl->lock);
    // Asking again for music that plays or is due next changes nothing, so repeated calls do not
    // restart it. In that case the new `then` is ignored as well.
    if (!name.empty() && (name == _impl->musicName || name == _impl->thenName)) return;
    _impl->StartMusic(name, then);
}

std::string AudioSystem::music() const {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->musicName;
}

void AudioSystem::musicIntensity(float value) {
    std::lock_guard<std::mutex> g(_impl->lock);
    // Kept even when no song plays, because StartMusic hands it to the next one. NaN and
    // infinities become 0, as std::clamp would let NaN through.
    _impl->intensity = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (_impl->song) _impl->song->intensity(_impl->intensity);
}

void AudioSystem::volume(AudioBus bus, float value) {
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    std::lock_guard<std::mutex> g(_impl->lock);
    (bus == AudioBus::Music ? _impl->musicVolume : _impl->effectsVolume) = value;
}

float AudioSystem::volume(AudioBus bus) const {
    std::lock_guard<std::mutex> g(_impl->lock);
    return bus == AudioBus::Music ? _impl->musicVolume : _impl->effectsVolume;
}

int AudioSystem::voicesPlaying() const {
    std::lock_guard<std::mutex> g(_impl->lock);
    return static_cast<int>(_impl->voices.size());
}

// Overwrites `out`, which must hold `count` floats. The final tanh keeps the sum within -1 and 1:
// 0.5 becomes about 0.46 and 2 about 0.96.
void AudioSystem::Mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    std::lock_guard<std::mutex> g(_impl->lock);
    Impl& m = *_impl;
    m.RunMusic(out, count);
    for (auto& v : m.voices) {
        const auto& s = *v.clip;
        const float gain = v.volume * m.effectsVolume;
        // Finished voices are erased at the end of each Mix and Advance, and positions do not pass
        // the clip's size, so this unsigned subtraction cannot wrap.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), s.size() - v.position);
        for (std::size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * gain;
        v.position += n;
    }
    std::erase_if(m.voices, [](const Impl::Voice& v) { return v.position >= v.clip->size(); });
    // A soft limit instead of hard clipping when many sounds meet.
    for (int i = 0; i < count; ++i) out[i] = std::tanh(out[i]);
}

// Counterpart of Mix without output: music and voices move by the same number of samples, so
// effects end when they would have ended if heard.
void AudioSystem::Advance(int count) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->RunMusic(nullptr, count);
    for (auto& v : _impl->voices) v.position = std::min(v.clip->size(), v.position + static_cast<std::size_t>(count));
    std::erase_if(_impl->voices, [](const Impl::Voice& v) { return v.position >= v.clip->size(); });
}

// Calling it again with an open device succeeds at once. On failure `error` says why and the
// system keeps working without a device.
bool AudioSystem::OpenDevice(std::string& error) {
    if (_impl->device) return true;
    if (_capturing) {
        error = "the sound is captured to a file";
        return false;
    }
#ifdef __EMSCRIPTEN__
    if (_impl->webOut || WebAudioOut::Start(kSampleRate)) {
        _impl->webOut = true;
        return true;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    // Recorded before the device is opened, so that CloseDevice also shuts the subsystem down when
    // opening fails.
    _impl->audioStarted = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    want.userdata = this;
    // The last 0 allows no format changes: SDL converts if needed, and the callback can rely on
    // mono floats at kSampleRate.
    _impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_impl->device) {
        error = std::string("no sound device: ") + SDL_GetError();
        CloseDevice();
        return false;
    }
    // SDL opens devices paused; the callback starts running only from here.
    SDL_PauseAudioDevice(_impl->device, 0);
    return true;
}

// Copes with a partly opened state and with repeated calls, since each step checks its own flag.
// The device goes before the subsystem it belongs to.
void AudioSystem::CloseDevice() {
#ifdef __EMSCRIPTEN__
    if (_impl->webOut) WebAudioOut::Stop();
#endif
    _impl->webOut = false;
    if (_impl->device) SDL_CloseAudioDevice(_impl->device);
    _impl->device = 0;
    if (_impl->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _impl->audioStarted = false;
}

bool AudioSystem::deviceOpen() const { return _impl->device != 0 || _impl->webOut; }

void AudioSystem::StartCapture() {
    // With the device closed, PlatformEvents is left as the one that advances the sound, so the
    // capture misses no samples to a callback.
    CloseDevice();
    _capturing = true;
    _captured.clear();
    _owedSamples = 0;
}

bool AudioSystem::WriteCapture(const std::filesystem::path& file, std::string& error) const {
    return WavFile::Write(file, _captured, kSampleRate, error);
}

void AudioSystem::PlatformEvents(World& world) {
    if (_impl->device) return;  // the device pulls its own samples
#ifdef __EMSCRIPTEN__
    // Until the page's first press the browser plays nothing: the sound's time runs on below, mixed
    // and dropped, as without a device.
    if (const int queued = _impl->webOut ? WebAudioOut::Queued() : -1; queued >= 0) {
        // Mixed ahead to cover a slow frame or two (a tenth of a second), no more: what is mixed can no
        // longer change.
        constexpr int kAhead = kSampleRate / 10;
        // Only the gap is filled: with 0.06 seconds still queued, 0.04 are mixed. A full queue
        // gives zero or less and nothing is done.
        const int count = kAhead - queued;
        if (count <= 0) return;
        _buffer.resize(static_cast<std::size_t>(count));
        Mix(_buffer.data(), count);
        WebAudioOut::Push(_buffer.data(), count);
        return;
    }
#endif
    // Whole samples are taken and the fraction is carried over: if 735.5 are owed, 735 are
    // produced now and 0.5 waits for the next frame. Without this the sound would slowly fall
    // behind the frame time.
    _owedSamples += world.unscaledDeltaTime() * kSampleRate;
    const int count = static_cast<int>(_owedSamples);
    if (count <= 0) return;
    _owedSamples -= count;
    if (!_capturing) {
        Advance(count);  // nobody listens: the same timeline, nothing summed
        return;
    }
    _buffer.resize(static_cast<std::size_t>(count));
    Mix(_buffer.data(), count);
    _captured.insert(_captured.end(), _buffer.begin(), _buffer.end());
}

}  // namespace Engine
