/*
 * Keeps each setting as an int in one array indexed by the key, with a matching table row giving
 * its store name, label, permitted values and default. Construction fills the array from the
 * store; later changes go through the value setter, which Cycle also uses, so both are snapped,
 * saved and applied alike. Only the two volumes are pushed out from here, to the mixer.
 */
#include "game/services/GameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/services/SaveKeys.h"

namespace Client {

namespace {
struct SettingInfo {
    const char* key;
    const char* label;
    std::vector<int> allowed;  // in cycling order
    int defaultValue;
};

const SettingInfo& InfoOf(GameSettings::Key key) {
    // Rows are found by position, so they must stay in the order of the Key enum. A new key needs
    // its row here and a larger kCount.
    static const std::array<SettingInfo, GameSettings::kCount> kInfos{{
        {"music-volume", "Music volume", {0, 20, 40, 60, 80, 100}, 60},
        {"effects-volume", "Effects volume", {0, 20, 40, 60, 80, 100}, 100},
        {"aim-sensitivity-x", "Aim sensitivity X", {50, 75, 100, 150, 200}, 100},
        {"aim-sensitivity-y", "Aim sensitivity Y", {50, 75, 100, 150, 200}, 100},
        {"invert-y", "Invert Y", {0, 1}, 0},
        {"left-handed", "Left-handed", {0, 1}, 0},
        {"screen-shake", "Screen shake", {1, 0}, 1},
        {"frame-cap", "Frame cap", {30, 60, 0}, 60},
        {"show-frame-time", "Show frame time", {0, 1}, 0},
        {"aim-assist", "Aim assist", {1, 0}, 1},
        {"render-scale", "Render scale", {GameSettings::kAutoRenderScale, 100, 90, 80, 70, 60, 50}, GameSettings::kAutoRenderScale},
    }};
    return kInfos[static_cast<std::size_t>(key)];
}

// Nearest by plain number, and a tie keeps the earlier entry: a volume of 50 lies 10 from both 40
// and 60 and becomes 40. Zero competes as a number even where it has a special meaning, so a frame
// cap of 10 becomes 0, unlimited.
int Snap(const SettingInfo& info, int v) {
    int best = info.allowed.front();
    for (int a : info.allowed)
        if (std::abs(a - v) < std::abs(best - v)) best = a;
    return best;
}
}  // namespace

GameSettings::GameSettings() {
    auto& store = Engine::KeyValueStore::Current();
    for (int i = 0; i < kCount; ++i) {
        const SettingInfo& info = InfoOf(static_cast<Key>(i));
        int stored = store.GetInt(StoreKey(static_cast<Key>(i)), info.defaultValue);
        // Only exact allowed values are taken from the store: anything else is damaged data.
        bool known = std::find(info.allowed.begin(), info.allowed.end(), stored) != info.allowed.end();
        // No snapping here: a stored music volume of 35 loads as the default 60, not 40. The store
        // itself is left as it was.
        _values[static_cast<std::size_t>(i)] = known ? stored : info.defaultValue;
    }
}

GameSettings* GameSettings::Current() { return SharedLink::GetLink<GameSettings>(); }

std::string GameSettings::StoreKey(Key key) { return std::string(SaveKeys::kSettingsPrefix) + InfoOf(key).key; }

void GameSettings::value(Key key, int v) {
    const SettingInfo& info = InfoOf(key);
    v = Snap(info, v);
    _values[static_cast<std::size_t>(key)] = v;
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt(StoreKey(key), v);
    store.Flush();
    if (key == Key::MusicVolume || key == Key::EffectsVolume) ApplyAudio();
}

void GameSettings::Cycle(Key key) {
    const auto& allowed = InfoOf(key).allowed;
    auto it = std::find(allowed.begin(), allowed.end(), value(key));
    // The modulo wraps the last entry to the first: the frame cap goes 30, 60, 0, then 30 again.
    std::size_t next = it == allowed.end() ? 0 : (static_cast<std::size_t>(it - allowed.begin()) + 1) % allowed.size();
    value(key, allowed[next]);
}

std::string GameSettings::Label(Key key) const {
    const SettingInfo& info = InfoOf(key);
    int v = value(key);
    std::string shown;
    switch (key) {
        case Key::MusicVolume:
        case Key::EffectsVolume:
        case Key::AimSensitivityX:
        case Key::AimSensitivityY: shown = std::to_string(v) + "%"; break;
        // Zero is tested before the unit is added, so it reads as a word and not as "0 fps".
        case Key::FrameCap: shown = v == 0 ? "unlimited" : std::to_string(v) + " fps"; break;
        case Key::RenderScale: shown = v == kAutoRenderScale ? "auto" : std::to_string(v) + "%"; break;
        default: shown = v ? "on" : "off"; break;
    }
    return std::string(info.label) + ": " + shown;
}

void GameSettings::ApplyAudio() const {
    // Without a world the mixer is left alone. The values stay in the array, so a later call can
    // still apply them.
    if (!Engine::World::HasCurrent()) return;
    auto& audio = Engine::AudioSystem::Get();
    audio.volume(Engine::AudioBus::Music, musicVolume());
    audio.volume(Engine::AudioBus::Effects, effectsVolume());
}

}  // namespace Client
