#pragma once
// The one piece of advice the defeat screen gives, chosen from the lost battle's statistics: the
// rules are tried in priority order and the first that holds gives the tip (the last always holds).
#include <span>
#include <string_view>

namespace Client::Game {

class LevelStatistics;

// The figures of a battle that the rules read.
struct DefeatFigures {
    int shots = 0, hits = 0, immuneHits = 0, doorDamage = 0, doorDamageOutOfView = 0;
    double battleSeconds = 0, holdSeconds = 0;

    static DefeatFigures Of(const LevelStatistics& stats);
    // The share of the battle with the pointer held down, 0 for a battle of no length.
    double holdShare() const { return battleSeconds > 0 ? holdSeconds / battleSeconds : 0; }
};

struct DefeatTipRule {
    std::string_view name;  // what the state dump names the tip by
    bool (*holds)(const DefeatFigures&);
    std::string_view text;  // what the defeat screen shows
};

std::span<const DefeatTipRule> DefeatTipRules();
const DefeatTipRule& ChooseDefeatTip(const DefeatFigures& figures);

}  // namespace Client::Game
