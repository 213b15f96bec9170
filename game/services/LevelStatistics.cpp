/*
 * Tallies one battle's kills, shots, hits, damage, coins and time, and turns them into the summary
 * text. The static reports find the active instance through SharedLink, where it registers on
 * activation, and count nothing when there is none. BattleStarted must come before BattleEnded,
 * since a negative start or end time marks that moment as not reached.
 */
#include "game/services/LevelStatistics.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Saturating.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/SharedLink.h"
#include "game/services/GameSounds.h"

namespace Client::Game {

LevelStatistics* LevelStatistics::Current() { return SharedLink::GetLink<LevelStatistics>(); }

void LevelStatistics::OnActivate() { SharedLink::AddLink(this); }
void LevelStatistics::OnDeactivate() { SharedLink::DelLink(this); }

void LevelStatistics::ReportEnemyKilled(const std::string& element) {
    if (auto* s = Current()) ++s->_kills[element.empty() ? std::string("none") : element];
    // Outside the check, so the sound is asked for even when no instance is counting.
    GameSounds::Play(GameSounds::kEnemyDeath);
}

// Sound only; the hit count behind the accuracy comes from ReportHit.
void LevelStatistics::ReportEnemyHit() { GameSounds::Play(GameSounds::kEnemyHit); }

void LevelStatistics::ReportImmuneHit() {
    if (auto* s = Current()) s->_immuneHits = Engine::SaturatingAdd(s->_immuneHits, 1);
}

void LevelStatistics::ReportShot() {
    if (auto* s = Current()) ++s->_shots;
}

void LevelStatistics::ReportHit() {
    if (auto* s = Current()) ++s->_hits;
}

void LevelStatistics::ReportDoorDamage(int damage, bool outOfView) {
    auto* s = Current();
    if (!s || damage <= 0) return;
    s->_doorDamage = Engine::SaturatingAdd(s->_doorDamage, damage);
    // A part of the total above, not an addition to it.
    if (outOfView) s->_doorDamageOutOfView = Engine::SaturatingAdd(s->_doorDamageOutOfView, damage);
}

void LevelStatistics::OnUpdate() {
    // Holding counts only between the battle's start and end.
    if (_battleStart >= 0 && _battleEnd < 0 && Engine::Input::Get().pointerHeld()) _holdSeconds += Engine::Time::deltaTime();
}

void LevelStatistics::ReportCoinsEarned(int coins) {
    if (auto* s = Current(); s && coins > 0) s->_coins = Engine::SaturatingAdd(s->_coins, coins);
}

void LevelStatistics::BattleStarted() {
    _battleStart = Engine::World::Current().time();
    // Clears an earlier end so the clock runs again; the tallies are not reset here.
    _battleEnd = -1;
}

void LevelStatistics::BattleEnded() {
    if (_battleStart >= 0) _battleEnd = Engine::World::Current().time();
}

int LevelStatistics::kills() const {
    int n = 0;
    for (auto& [element, count] : _kills) n = Engine::SaturatingAdd(n, count);
    return n;
}

double LevelStatistics::battleSeconds() const {
    if (_battleStart < 0) return 0;
    // While the battle runs, the current time stands in for the end.
    double end = _battleEnd >= 0 ? _battleEnd : Engine::World::Current().time();
    return end - _battleStart;
}

std::string LevelStatistics::SummaryText() const {
    std::string killsLine = "Enemies killed: " + std::to_string(kills());
    if (!_kills.empty()) {
        killsLine += " (";
        bool first = true;
        for (auto& [element, count] : _kills) {
            killsLine += (first ? "" : ", ") + element + " " + std::to_string(count);
            first = false;
        }
        killsLine += ")";
    }
    // 100.0 keeps the division in floating point: 7 hits from 9 shots give 77.8, shown as 78. No
    // shots gives 0 instead of dividing by zero.
    const int accuracy = _shots > 0 ? static_cast<int>(std::lround(100.0 * _hits / _shots)) : 0;
    // Rounded before the split into minutes, so 119.6 s shows as 2:00 and never as 1:60.
    const int seconds = static_cast<int>(std::lround(battleSeconds()));
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
    return killsLine + "\nShots: " + std::to_string(_shots) + ", accuracy " + std::to_string(accuracy) +
           "%\nDoor damage taken: " + std::to_string(_doorDamage) + "\nCoins earned: " + std::to_string(_coins) +
           "\nTime: " + time;
}

}  // namespace Client::Game
