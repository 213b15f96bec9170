/*
 * Shows the wave, enemy and countdown figures on three labels. Each late update measures the
 * progress afresh, compares it with the figures last drawn and sets only the labels that differ.
 */
#include "game/ui/WaveHud.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Client::Ui {

void WaveHud::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_waveLabel", _waveLabel);
    Engine::Field(r, "_enemiesLabel", _enemiesLabel);
    Engine::Field(r, "_nextLabel", _nextLabel);
}

std::string WaveHud::ValidateContent() const {
    return _waveLabel && _enemiesLabel && _nextLabel ? "" : "a _waveLabel, an _enemiesLabel and a _nextLabel";
}

void WaveHud::OnActivate() {
    _progress.Track(Engine::World::Current());
    // Values no ordinary count takes, so the first Redraw writes the labels anew. The countdown
    // needs -2, because -1 already means that no wave is due and its label must be cleared.
    _wave = _waves = _enemiesLeft = -1;
    _countdown = -2;
    Redraw();
}

void WaveHud::OnLateUpdate() { Redraw(); }

void WaveHud::Redraw() {
    const auto f = _progress.Measure(Engine::World::Current(), Engine::Time::timeAsDouble());
    // Rounding up keeps "1" on screen through the last second: 2.3 shows 3 and 0.2 shows 1.
    const int countdown = f.secondsToNext < 0 ? -1 : static_cast<int>(std::ceil(f.secondsToNext));
    if (f.wave != _wave || f.waves != _waves)
        if (auto* label = _waveLabel.get()) label->text("WAVE " + std::to_string(f.wave) + "/" + std::to_string(f.waves));
    if (f.enemiesLeft != _enemiesLeft)
        if (auto* label = _enemiesLabel.get()) label->text(std::to_string(f.enemiesLeft) + (f.enemiesLeft == 1 ? " ENEMY LEFT" : " ENEMIES LEFT"));
    if (countdown != _countdown)
        if (auto* label = _nextLabel.get()) label->text(countdown < 0 ? "" : "NEXT WAVE IN " + std::to_string(countdown));
    _wave = f.wave;
    _waves = f.waves;
    _enemiesLeft = f.enemiesLeft;
    _countdown = countdown;
}

}  // namespace Client::Ui
