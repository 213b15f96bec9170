#pragma once
// Keeps the castle's on-screen health bar in step with its health: the bar's first child is the
// fill image, its second the percentage label.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/battlefield/Castle.h"

namespace Client::Game {

class CastleHealthBarController : public Engine::Component {
public:
    static constexpr const char* kBarLinkName = "castle-health-bar";

protected:
    void OnCreate() override;
    void OnActivate() override { _cache = -1; }
    // Redraws only when the health changed since the last frame.
    void OnUpdate() override;

private:
    Engine::Ref<Castle> _castle;
    Engine::Ref<Engine::SceneObject> _castleHealthBar;
    int _cache = -1;
};

}  // namespace Client::Game
