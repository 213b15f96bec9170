#include "game/flow/LevelLoadSystem.h"


#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace Client::LevelLoopSystem {

void LevelLoadSystem::OnCreate() {
    auto& store = Engine::KeyValueStore::Current();
    _currentLevel = store.GetInt("level", 0);
    if (_currentLevel < 0 || _currentLevel > kMaxLevel) {
        // The number only grows from 0, one level at a time: one outside that is damaged data.
        Engine::Log::Error("LevelLoadSystem(badLevel=" + std::to_string(_currentLevel) + ")");
        store.SetInt("level.bad", _currentLevel);
        _currentLevel = _currentLevel < 0 ? 0 : kMaxLevel;
    }
}

void LevelLoadSystem::OnDestroyed() { SaveLevel(); }

void LevelLoadSystem::LoadNext() {
    if (_currentLevel < kMaxLevel) ++_currentLevel;
    LoadLevel(_currentLevel);
    SaveLevel();
}

void LevelLoadSystem::Reload() { LoadLevel(_currentLevel); }

int LevelLoadSystem::ValidateLevel(int lvl, int count) {
    if (lvl < count) return lvl;
    if (count < 3) return lvl % count;
    return ((lvl - 2) % (count - 2)) + 2;
}

void LevelLoadSystem::SaveLevel() { Engine::KeyValueStore::Current().SetInt("level", _currentLevel); }

void LevelLoadSystem::LoadLevel(int id) {
    const auto& names = _levelConfig->levelsName();
    int index = ValidateLevel(id, static_cast<int>(names.size()));
    Engine::World::Current().LoadScene(names[static_cast<std::size_t>(index)]);
}

}  // namespace Client::LevelLoopSystem
