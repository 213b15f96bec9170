/*
 * Polls a health record each tick and pushes a changed value to the bar. Bind supplies the record,
 * Enter clears the cached value, and Tick compares against it, so a change of the maximum alone
 * causes no redraw.
 */
#include "game/battlefield/HealthBarBehaviour.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "framework/IInjector.h"
#include "game/battlefield/Health.h"

namespace Client::EnemyBehaviours {

void HealthBarBehaviour::Reflect(Engine::Reflector& r) { Engine::Field(r, "_healthBar", _healthBar); }

void HealthBarBehaviour::Bind(IInjector& injector) { _health = injector.GetInternalLink<Game::Health>(); }

void HealthBarBehaviour::ShowBar(bool value) {
    if (auto* bar = _healthBar.get()) bar->sceneObject()->SetActive(value);
}

void HealthBarBehaviour::Enter() {
    // A count of 0 or more cannot equal -1, so the first Tick redraws.
    _cached = -1;
    ShowBar(true);
}

void HealthBarBehaviour::Exit() { ShowBar(false); }

void HealthBarBehaviour::Tick() {
    if (!_health) return;
    int c = _health->current();
    if (c == _cached) return;
    _cached = c;
    ShowBar(c != 0);
    if (auto* bar = _healthBar.get()) bar->fillAmount(_health->normalized());
}

}  // namespace Client::EnemyBehaviours
