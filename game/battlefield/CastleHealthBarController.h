#pragma once
// Keeps the castle's on-screen health bar in step with its health: the bar's first child is the
// fill image, its second the percentage label. The fill flashes white on every blow the door takes,
// so a blow struck out of sight still shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/battlefield/Castle.h"

namespace Client::Game {

class CastleHealthBarController : public Engine::Component {
public:
    static constexpr const char* kBarLinkName = "castle-health-bar";
    static constexpr float kFlashSeconds = 0.25f;
    static constexpr Engine::Color kFlashColor{1, 1, 1, 1};

    // Whether the fill shows a blow's flash now.
    bool flashing() const { return _flashLeft > 0; }

protected:
    void OnCreate() override;
    // Blows taken while the bar was hidden do not flash when it shows.
    void OnActivate() override;
    // Redraws only when the health changed since the last frame.
    void OnUpdate() override;

private:
    Engine::Image* fill() const;
    // Starts a flash for each new blow and fades the running one.
    void Flash();

    Engine::Ref<Castle> _castle;
    Engine::Ref<Engine::SceneObject> _castleHealthBar;
    int _cache = -1;
    int _seenBlows = 0;
    float _flashLeft = 0;
    Engine::Color _fillColor{1, 1, 1, 1};  // the authored colour the flash fades back to
};

}  // namespace Client::Game
