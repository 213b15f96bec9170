#pragma once
// The short brightening of an enemy's body on a hit: every renderer below the object glows for
// kDuration, then gets back the glow it had. A hit during a flash starts it over.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Renderer.h"

namespace Engine {
class SceneObject;
}

namespace Client::Game {

class HitFlash {
public:
    static constexpr double kDuration = 0.1;
    static constexpr Engine::Color kGlow{0.75f, 0.75f, 0.75f, 1};

    void Start(Engine::SceneObject& body, double now);
    // Ends the flash once its time is up.
    void Update(double now);
    // Gives every renderer its own glow back at once (before a death changes its material).
    void End();
    bool flashing() const { return _endTime >= 0; }

private:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    std::vector<Engine::Color> _savedGlow;
    std::vector<Engine::Renderer*> _found;  // reused by every Start
    double _endTime = -1;
};

}  // namespace Client::Game
