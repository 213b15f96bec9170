#pragma once
// What happened in this level's battle, for the summary on the victory and defeat screens: kills
// per element, shots and hits, door damage, coins earned and battle time, and what the defeat
// screen's tip is chosen from. One per level scene; it
// starts empty with the scene. The Report functions are the entry points for the rest of the game:
// they do nothing when no level is running.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Client::Game {

class LevelStatistics : public Engine::Component {
public:
    static LevelStatistics* Current();

    // An enemy died; `element` is the name of the element whose hit killed it (its SkillModel's
    // name, e.g. "ice"). Also plays the death sound.
    static void ReportEnemyKilled(const std::string& element);
    // An enemy took damage and lives on: plays the hit sound.
    static void ReportEnemyHit();
    // A hit that the enemy's element filter turned away: no health taken.
    static void ReportImmuneHit();
    // A weapon fired once.
    static void ReportShot();
    // A shot's damage reached something that takes damage (counted once per shot).
    static void ReportHit();
    // `outOfView`: the attacker was outside the player's view as it struck.
    static void ReportDoorDamage(int damage, bool outOfView = false);
    static void ReportCoinsEarned(int coins);

    // The battle clock: game time, so a pause does not count.
    void BattleStarted();
    void BattleEnded();

    const std::map<std::string, int>& killsByElement() const { return _kills; }
    int kills() const;
    int shots() const { return _shots; }
    int hits() const { return _hits; }
    int immuneHits() const { return _immuneHits; }
    int doorDamage() const { return _doorDamage; }
    // Door damage from attackers outside the view as they struck (below it at the door, unnoticed).
    int doorDamageOutOfView() const { return _doorDamageOutOfView; }
    // Battle seconds with the pointer held down, the way every weapon is fired or aimed.
    double holdSeconds() const { return _holdSeconds; }
    int coinsEarned() const { return _coins; }
    double battleSeconds() const;
    // The lines the result screens show.
    std::string SummaryText() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    std::map<std::string, int> _kills;
    int _shots = 0, _hits = 0, _doorDamage = 0, _coins = 0, _immuneHits = 0, _doorDamageOutOfView = 0;
    double _holdSeconds = 0;
    double _battleStart = -1, _battleEnd = -1;
};

}  // namespace Client::Game
