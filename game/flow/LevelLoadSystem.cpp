/*
 * Owns the saved level number and turns it into a scene load. OnCreate reads the number, LoadNext,
 * Reload and Replay choose which level to ask for, and all three go through LoadLevel, which maps
 * the number onto the list and shows the error screen on failure. A replay is held in a separate
 * number, so the saved one does not move. Init must have supplied the config before the first
 * load.
 */
#include "game/flow/LevelLoadSystem.h"


#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/LoadErrorScreen.h"
#include "game/services/SaveKeys.h"

namespace Client::LevelLoopSystem {

void LevelLoadSystem::OnCreate() {
    auto& store = Engine::KeyValueStore::Current();
    _currentLevel = store.GetInt(SaveKeys::kLevel, 0);
    if (_currentLevel < 0 || _currentLevel > kMaxLevel) {
        // The number only grows from 0, one level at a time: one outside that is damaged data.
        Engine::Log::Error("LevelLoadSystem(badLevel=" + std::to_string(_currentLevel) + ")");
        // The damaged number is kept under a separate key before the clamped one can overwrite it
        // on the next save.
        store.SetInt(SaveKeys::Bad(SaveKeys::kLevel), _currentLevel);
        _currentLevel = _currentLevel < 0 ? 0 : kMaxLevel;
    }
}

void LevelLoadSystem::OnDestroyed() { SaveLevel(); }

void LevelLoadSystem::LoadNext() {
    if (replaying()) {
        // With level 5 reached and level 3 replayed, the win drops the 3 and loads 5; nothing is
        // saved, as 5 is already the stored progress.
        _replayLevel = -1;
        LoadLevel(_currentLevel);
        return;
    }
    const int previous = _currentLevel;
    // Raised before the load, so if this component is destroyed from here on, OnDestroyed saves
    // the new number and not the old one.
    _currentLevel = NextLevel(_currentLevel);
    if (!LoadLevel(_currentLevel)) {
        // Put back before the error screen's button can be clicked, so its Reload asks for the
        // last level again and not for the broken one.
        _currentLevel = previous;
        SaveLevel();
        Engine::KeyValueStore::Current().Flush();
        return;
    }
    SaveLevel();
}

void LevelLoadSystem::Reload() { LoadLevel(current()); }

bool LevelLoadSystem::Replay(int level) {
    if (level < 0 || level > _currentLevel) return false;
    const int previous = _replayLevel;
    // Choosing the level reached is ordinary play, not a replay, so winning it must advance the
    // number.
    _replayLevel = level < _currentLevel ? level : -1;
    if (LoadLevel(level)) return true;
    // A failed load leaves the current scene up, so current() has to name its level again.
    _replayLevel = previous;
    return false;
}

int LevelLoadSystem::NextLevel(int level) { return level < kMaxLevel ? level + 1 : kMaxLevel; }

int LevelLoadSystem::ValidateLevel(int lvl, int count) {
    // With ten names, level 4 gives index 4 and level 12 gives 12 % 10 = 2. The count must not be
    // 0.
    return lvl < count ? lvl : lvl % count;
}

void LevelLoadSystem::SaveLevel() { Engine::KeyValueStore::Current().SetInt(SaveKeys::kLevel, _currentLevel); }

bool LevelLoadSystem::LoadLevel(int id) {
    const auto& names = _levelConfig->levelsName();
    int index = ValidateLevel(id, static_cast<int>(names.size()));
    const std::string& scene = names[static_cast<std::size_t>(index)];
    if (Engine::World::Current().LoadScene(scene)) {
        _anyLoaded = true;
        return true;
    }
    ShowLoadError(id, scene);
    return false;
}

void LevelLoadSystem::ShowLoadError(int id, const std::string& scene) {
    constexpr const char* kScreen = "templates/ui/error-screen.json";
    Engine::SceneObject* copy = nullptr;
    try {
        copy = Engine::Instantiate(Engine::TemplateRef(Engine::Content::LoadTemplate(kScreen)));
    } catch (const Engine::ContentError& e) {
        // A missing or broken error template is only logged, so the caller still gets its false
        // from LoadLevel and can restore its numbers.
        Engine::Log::Error(std::string("LevelLoadSystem(noErrorScreen=") + kScreen + "): " + e.what());
    }
    auto* screen = copy ? copy->GetComponentInChildren<Game::LoadErrorScreen>() : nullptr;
    if (screen)
        screen->Show(id, "scenes/" + scene + ".scene.json", Engine::World::Current().lastSceneError(), _anyLoaded);
}

}  // namespace Client::LevelLoopSystem
