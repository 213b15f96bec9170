#pragma once
// The first component of type T anywhere in the loaded scenes, inactive objects included (the
// game's state objects start inactive). Walks every object: call it once, at creation, not per frame.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Client::Game {

template <class T>
T* FindInScene() {
    std::vector<T*> found;
    for (auto& root : Engine::World::Current().roots()) {
        root->GetComponentsInChildren<T>(found);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

}  // namespace Client::Game
