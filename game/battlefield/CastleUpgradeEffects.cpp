/*
 * Raises the door's health once on activation, then repairs it bit by bit in the updates. Damage
 * is noticed through the castle's blow counter, which is compared with the last count seen. A
 * change restarts the quiet time and drops the fraction of a point saved up.
 */
#include "game/battlefield/CastleUpgradeEffects.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/SharedLink.h"
#include "game/progression/CastleUpgrades.h"

namespace Client::Game {

void CastleUpgradeEffects::OnActivate() {
    auto* castle = sceneObject()->GetComponent<Castle>();
    _castle.reset(castle);
    _lastBlow = Engine::Time::timeAsDouble();
    _mended = 0;
    if (!castle) return;
    _blowsSeen = castle->blows();
    auto* upgrades = SharedLink::GetLink<CastleUpgrades>();
    if (!upgrades || upgrades->rank(CastleUpgrades::Kind::Door) == 0) return;
    // A castle carried over from the last level keeps its share of health under the new maximum.
    Health& health = castle->health();
    // Taken before the maximum changes: 50 of 100 at a scale of 1.5 becomes 75 of 150.
    const float share = health.max() > 0 ? health.normalized() : 1.0f;
    const int max = static_cast<int>(std::lround(static_cast<float>(health.max()) * upgrades->doorHealthScale()));
    health = Health(static_cast<int>(std::lround(static_cast<float>(max) * share)), max);
}

void CastleUpgradeEffects::OnUpdate() {
    auto* castle = _castle.get();
    auto* upgrades = SharedLink::GetLink<CastleUpgrades>();
    if (!castle || !upgrades || upgrades->repairPerSecond() <= 0) return;
    const double now = Engine::Time::timeAsDouble();
    if (castle->blows() != _blowsSeen) {
        _blowsSeen = castle->blows();
        _lastBlow = now;
        _mended = 0;
    }
    Health& health = castle->health();
    if (!castle->isAlive() || health.isMax() || now - _lastBlow < CastleUpgrades::kRepairQuietSeconds) return;
    // Heal takes whole points, so fractions are saved between frames. At 0.01 per second and a
    // maximum of 100, a frame of 0.02 s adds 0.02, which would otherwise be cut to nothing.
    _mended += upgrades->repairPerSecond() * static_cast<float>(health.max()) * Engine::Time::deltaTime();
    const int whole = static_cast<int>(_mended);
    if (whole < 1) return;
    _mended -= static_cast<float>(whole);
    health.Heal(whole);
}

}  // namespace Client::Game
