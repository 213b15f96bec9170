#include "game/flow/DefeatTip.h"

#include <array>

#include "game/services/LevelStatistics.h"

namespace Client::Game {

namespace {
// Below this share of the battle with the finger down the player hardly fired at all.
constexpr double kHardlyHeld = 0.25;
// Below this share the fire stopped often enough that the enemies walked through the gaps.
constexpr double kOftenIdle = 0.6;

const std::array<DefeatTipRule, 7> kRules{{
    // Held a release weapon and never let go: not one shot although the finger was down.
    {"release",
     [](const DefeatFigures& f) { return f.shots == 0 && f.holdShare() >= kHardlyHeld; },
     "TIP: LET GO TO FIRE\nA METEOR OR SPLASH LANDS WHEN YOU RELEASE"},
    {"hold",
     [](const DefeatFigures& f) { return f.holdShare() < kHardlyHeld; },
     "TIP: HOLD ON THE SCREEN TO FIRE\nAND DRAG TO TURN THE VIEW"},
    // Most of the door's damage came from attackers the player was not looking at.
    {"door",
     [](const DefeatFigures& f) { return f.doorDamage > 0 && 2 * f.doorDamageOutOfView >= f.doorDamage; },
     "TIP: LOOK DOWN AT THE DOOR\nMOST BLOWS CAME FROM ENEMIES OUT OF VIEW"},
    {"immune",
     [](const DefeatFigures& f) { return f.immuneHits >= 5 && 4 * f.immuneHits >= f.hits; },
     "TIP: \"IMMUNE\" HITS DO NOTHING\nSWITCH TO THE ELEMENT ON ITS ICON"},
    {"aim",
     [](const DefeatFigures& f) { return f.shots >= 10 && 10 * f.hits < 3 * f.shots; },
     "TIP: MOST SHOTS MISSED\nPUT THE RETICLE ON AN ENEMY BEFORE YOU FIRE"},
    {"keep-firing",
     [](const DefeatFigures& f) { return f.holdShare() < kOftenIdle; },
     "TIP: KEEP FIRING\nHOLD DOWN WHILE THE ENEMIES COME"},
    {"upgrade",
     [](const DefeatFigures&) { return true; },
     "TIP: SPEND YOUR COINS ON UPGRADES\nIN THE LOBBY BEFORE THE NEXT TRY"},
}};
}  // namespace

DefeatFigures DefeatFigures::Of(const LevelStatistics& stats) {
    DefeatFigures f;
    f.shots = stats.shots();
    f.hits = stats.hits();
    f.immuneHits = stats.immuneHits();
    f.doorDamage = stats.doorDamage();
    f.doorDamageOutOfView = stats.doorDamageOutOfView();
    f.battleSeconds = stats.battleSeconds();
    f.holdSeconds = stats.holdSeconds();
    return f;
}

std::span<const DefeatTipRule> DefeatTipRules() { return kRules; }

const DefeatTipRule& ChooseDefeatTip(const DefeatFigures& figures) {
    for (const DefeatTipRule& rule : kRules)
        if (rule.holds(figures)) return rule;
    return kRules.back();
}

}  // namespace Client::Game
