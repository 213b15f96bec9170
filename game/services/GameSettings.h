#pragma once
// The player's comfort settings, one set per process, each kept in the key-value store under its
// own "settings." key as an int. A change is stored and flushed at once, so it survives a crash,
// and takes effect at once: the mixer's volumes here, the rest where it is read every frame (aim,
// screen shake, slot layout, frame cap, frame-time window, aim assist, render scale).
#include <array>
#include <string>

#include "engine/core/Object.h"

namespace Client {

class GameSettings : public Engine::Object {
public:
    enum class Key {
        MusicVolume,       // percent 0..100
        EffectsVolume,     // percent 0..100
        AimSensitivityX,   // percent of the authored drag turn rate
        AimSensitivityY,
        InvertY,           // 0 or 1: a drag up tilts the view down
        LeftHanded,        // 0 or 1: the hand and the weapon slots mirrored
        ScreenShake,       // 0 or 1
        FrameCap,          // frames a second: 30, 60, or 0 for unlimited
        ShowFrameTime,     // 0 or 1
        AimAssist,         // 0 or 1: streams and bullets bend onto an enemy close to the aim
        RenderScale,       // percent of the screen's resolution the 3D view is drawn at, 50..100, or 0: automatic
    };
    static constexpr int kCount = 11;

    // Reads every key from the current store; a missing or out-of-range value takes its default.
    GameSettings();

    // The process's settings, or null before the start-up has made them.
    static GameSettings* Current();

    int value(Key key) const { return _values[static_cast<std::size_t>(key)]; }
    // Stores the value (snapped to the nearest allowed one), flushes, and applies it.
    void value(Key key, int v);
    // Moves to the next allowed value, wrapping round.
    void Cycle(Key key);

    // Store key, e.g. "settings.music-volume".
    static std::string StoreKey(Key key);
    // What the settings screen shows, e.g. "Music volume: 80%".
    std::string Label(Key key) const;

    float musicVolume() const { return value(Key::MusicVolume) / 100.0f; }
    float effectsVolume() const { return value(Key::EffectsVolume) / 100.0f; }
    float aimSensitivityX() const { return value(Key::AimSensitivityX) / 100.0f; }
    float aimSensitivityY() const { return value(Key::AimSensitivityY) / 100.0f; }
    bool invertY() const { return value(Key::InvertY) != 0; }
    bool leftHanded() const { return value(Key::LeftHanded) != 0; }
    bool screenShake() const { return value(Key::ScreenShake) != 0; }
    int frameCap() const { return value(Key::FrameCap); }
    bool showFrameTime() const { return value(Key::ShowFrameTime) != 0; }
    bool aimAssist() const { return value(Key::AimAssist) != 0; }
    // 50..100, or kAutoRenderScale: lowered and raised with the frame time.
    int renderScale() const { return value(Key::RenderScale); }
    static constexpr int kAutoRenderScale = 0;

    // Sets the mixer's volumes from the settings.
    void ApplyAudio() const;

private:
    std::array<int, kCount> _values{};
};

}  // namespace Client
