#pragma once
// Finds a state's screen: published by name, else the scene's root object of that name.
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/IInjector.h"

namespace Client::Game {

// Screens come from a shared template whose objects the level's registry cannot name, so their root
// names serve too. Without either the state runs without showing it, and says so in the log.
inline Engine::SceneObject* NamedScreen(const IInjector& injector, const std::string& name, const char* owner) {
    try {
        return injector.GetExternalLink<Engine::SceneObject>(name);
    } catch (const std::out_of_range&) {
    }
    if (Engine::SceneObject* root = Engine::World::Current().Find(name)) return root;
    Engine::Log::Error(std::string(owner) + "(notFoundLink=" + name + ")");
    return nullptr;
}

inline void ShowScreen(const Engine::Ref<Engine::SceneObject>& screen, bool visible) {
    if (screen) screen->SetActive(visible);
}

}  // namespace Client::Game
