// A new player's level 1 through the real interface: the script (tools/make_novice_sweep.py) holds
// fire and sweeps the view over the road and the door without aiming at anyone. With the default
// settings that wins; the aim assist is what makes it so.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"

namespace {

std::string SweepScript() {
    std::ifstream in(SPELLKEEP_SOURCE_DIR "/tests/app/scripts/novice_sweep.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NoviceSweepTest, HoldingFireAndSweepingOverTheRoadAndTheDoorWinsLevel1WithTheDefaultSettings) {
    const std::string script = SweepScript();
    ASSERT_FALSE(script.empty());
    GameRun fresh = GameRunner().Run("--scene level01", script);
    ASSERT_EQ(fresh.status, 0) << fresh.out;
    EXPECT_EQ(fresh.state["activeStates"], nlohmann::json::array({"Win"}));
    EXPECT_EQ(fresh.state["levelStatistics"]["kills"]["ice"], 12);
    EXPECT_GE(fresh.state["castleHealth"].get<int>(), 50);

    GameRunner unassisted;
    Save(unassisted, "settings.aim-assist", 0);
    GameRun lost = unassisted.Run("--scene level01", script);
    ASSERT_EQ(lost.status, 0) << lost.out;
    EXPECT_EQ(lost.state["activeStates"], nlohmann::json::array({"Fail"}));
}

}  // namespace
