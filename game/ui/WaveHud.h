#pragma once
// The battle's wave counter: "WAVE n/m", the enemies left and the seconds to the next wave, read
// from the level's spawn points (see WaveProgress) and redrawn only when a figure shown changes.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/battlefield/WaveProgress.h"

namespace Client::Ui {

class WaveHud : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    // The spawn points are read again each time the screen shows: every battle loads its scene.
    void OnActivate() override;
    // After the routines, so a wave released this frame is counted in it.
    void OnLateUpdate() override;

private:
    void Redraw();

    Engine::Ref<Engine::Text> _waveLabel;
    Engine::Ref<Engine::Text> _enemiesLabel;
    Engine::Ref<Engine::Text> _nextLabel;
    Game::WaveProgress _progress;
    // What is on screen; the countdown in whole seconds, rounded up, -1 when hidden.
    int _wave = -1, _waves = -1, _enemiesLeft = -1, _countdown = -2;
};

}  // namespace Client::Ui
