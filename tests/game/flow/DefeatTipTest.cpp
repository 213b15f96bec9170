// The defeat tip: the first rule, in priority order, that the lost battle's figures meet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "game/flow/DefeatTip.h"
#include "game/services/LevelStatistics.h"

using Client::Game::ChooseDefeatTip;
using Client::Game::DefeatFigures;

namespace {

// The battle lasts 100 s, so held can be read as a percentage of it.
DefeatFigures Battle(double held, int shots, int hits, int doorDamage, int outOfView, int immune = 0) {
    DefeatFigures f;
    f.battleSeconds = 100;
    f.holdSeconds = held;
    f.shots = shots;
    f.hits = hits;
    f.doorDamage = doorDamage;
    f.doorDamageOutOfView = outOfView;
    f.immuneHits = immune;
    return f;
}

TEST(DefeatTipTest, TheFirstRuleThatHoldsGivesTheTip) {
    struct Case {
        const char* what;
        DefeatFigures figures;
        const char* tip;
    };
    // Several rows sit on either side of a limit: door damage out of view of 50 in 100 gives
    // "door" and 49 does not, while 59 hits from 200 shots give "aim" and 60, exactly 30 %, do
    // not. Others fix the order of the rules: the first row also has all its door damage out of
    // view, yet "release" wins.
    const Case cases[] = {
        {"held a release weapon and never let go", Battle(80, 0, 0, 100, 100), "release"},
        {"held a quarter of the time, no shot", Battle(25, 0, 0, 100, 0), "release"},
        {"hardly touched the screen", Battle(10, 30, 20, 100, 100), "hold"},
        {"never touched it", Battle(0, 0, 0, 100, 100), "hold"},
        {"a battle of no length", DefeatFigures{}, "hold"},
        {"half the door's damage out of view", Battle(90, 200, 150, 100, 50), "door"},
        {"less than half out of view, many immune hits", Battle(90, 200, 150, 100, 49, 40), "immune"},
        {"immune hits a quarter of the hits", Battle(90, 200, 20, 100, 0, 5), "immune"},
        {"only four immune hits", Battle(90, 200, 150, 100, 0, 4), "upgrade"},
        {"most shots missed", Battle(90, 200, 59, 100, 0), "aim"},
        {"three in ten hit", Battle(90, 200, 60, 100, 0), "upgrade"},
        {"few shots, all missed", Battle(90, 9, 0, 100, 0), "upgrade"},
        {"fired only half the time", Battle(50, 200, 150, 100, 0), "keep-firing"},
        {"fired all along and hit", Battle(95, 200, 150, 100, 10), "upgrade"},
        {"no door damage", Battle(95, 200, 150, 0, 0), "upgrade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseDefeatTip(c.figures).name, c.tip);
    }
}

TEST(DefeatTipTest, EveryRuleHasItsOwnNameAndAShortTwoLineText) {
    std::set<std::string> names;
    for (const auto& rule : Client::Game::DefeatTipRules()) {
        SCOPED_TRACE(std::string(rule.name));
        // The insertion reports false for a name already in the set, which is how a duplicate is
        // found.
        EXPECT_TRUE(names.insert(std::string(rule.name)).second);
        const auto lineBreak = rule.text.find('\n');
        // An ASSERT, because the sums below use the position: npos + 1 would wrap to 0 and search
        // the text from its start.
        ASSERT_NE(lineBreak, std::string_view::npos);
        EXPECT_EQ(rule.text.find('\n', lineBreak + 1), std::string_view::npos);
        // The defeat screen's label fits about 44 capitals a line.
        EXPECT_LE(lineBreak, 44u);
        // What follows the break: a text of 6 characters with its break at index 2 leaves 6 - 2 -
        // 1 = 3.
        EXPECT_LE(rule.text.size() - lineBreak - 1, 44u);
    }
    // The closing rule is the fallback for battles that meet no other, as the "upgrade" rows above
    // show.
    EXPECT_EQ(Client::Game::DefeatTipRules().back().name, "upgrade");
}

TEST(DefeatTipTest, TheFiguresAreTheLevelStatistics) {
    Engine::World world;
    auto* stats = world.CreateObject("stats")->AddComponent<Client::Game::LevelStatistics>();
    // The reports are static calls that name no object, so this one has to be counting before they
    // are made.
    stats->BattleStarted();
    Client::Game::LevelStatistics::ReportShot();
    Client::Game::LevelStatistics::ReportShot();
    Client::Game::LevelStatistics::ReportHit();
    Client::Game::LevelStatistics::ReportImmuneHit();
    // Both reports add to the total, 7 + 2 = 9, but only the one flagged true counts as out of
    // view.
    Client::Game::LevelStatistics::ReportDoorDamage(7, true);
    Client::Game::LevelStatistics::ReportDoorDamage(2);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    const DefeatFigures f = DefeatFigures::Of(*stats);
    EXPECT_EQ(f.shots, 2);
    EXPECT_EQ(f.hits, 1);
    EXPECT_EQ(f.immuneHits, 1);
    EXPECT_EQ(f.doorDamage, 9);
    EXPECT_EQ(f.doorDamageOutOfView, 7);
    EXPECT_NEAR(f.battleSeconds, 1.0, 1e-6);
    EXPECT_EQ(f.holdSeconds, 0);
}

}  // namespace
