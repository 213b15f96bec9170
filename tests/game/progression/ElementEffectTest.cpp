// An element's effect strengths: one set per weapon level, the last serving levels past the list,
// and numbers out of range refused at their field.
// g++ 12 reports a false out-of-bounds access inside the JSON library when changing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "game/flow/FlowTypes.h"
#include "game/progression/SkillConfig.h"
#include "ProgressionFixture.h"

using Client::Playerr::Skills::ElementEffect;
using Client::Playerr::Skills::SkillConfig;

class ElementEffectTest : public ProgressionFixture {};

// A suite with its own name, since googletest does not let TEST and TEST_F share one; this check
// needs neither store nor folder.
TEST(ElementEffectLevels, EachWeaponLevelHasItsStrengthsAndLevelsPastTheListKeepTheLast) {
    ElementEffect e;
    EXPECT_EQ(e.At(0).slowPerStack, 0) << "no list: no effect";
    e.levels.resize(2);
    e.levels[0].slowPerStack = 0.1f;
    e.levels[1].slowPerStack = 0.2f;
    EXPECT_EQ(e.At(0).slowPerStack, 0.1f);
    EXPECT_EQ(e.At(1).slowPerStack, 0.2f);
    EXPECT_EQ(e.At(5).slowPerStack, 0.2f);
    // The index is held inside the list at both ends: -1 reads the first level as 5 reads the
    // last.
    EXPECT_EQ(e.At(-1).slowPerStack, 0.1f);
}

TEST_F(ElementEffectTest, StrengthsOutOfRangeAreRefusedAtTheirField) {
    Client::RegisterFlowTypes();
    auto dir = folder / "content";
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "templates");
    // A minimal template gives the assets below a real file to refer to, so the effect is the only
    // thing wrong with them.
    std::ofstream(dir / "templates/gun.json") << R"({"objects": [{"name": "Gun"}]})";
    Engine::Content::SetRoot(dir);
    // Each case breaks one number, above or below its range. The second puts it in the second
    // level after an empty one, so the pointer must name index 1, which shows that checking goes
    // beyond the first level.
    struct Case {
        const char* effect;
        const char* pointer;
        const char* expected;
    } cases[] = {
        {R"({"kind": "Chill", "levels": [{"slowPerStack": 1.5}]})", "/effect/levels/0/slowPerStack", "a slowPerStack of 0 to 1"},
        {R"({"kind": "Chill", "levels": [{}, {"stacksToFreeze": -1}]})", "/effect/levels/1/stacksToFreeze", "a stacksToFreeze of 0 to 100"},
        {R"({"kind": "Burn", "levels": [{"burnDuration": 61}]})", "/effect/levels/0/burnDuration", "a burnDuration of 0 to 60 seconds"},
        {R"({"kind": "Chain", "levels": [{"chainCount": 17}]})", "/effect/levels/0/chainCount", "a chainCount of 0 to 16"},
        {R"({"kind": "Knockback", "levels": [{"knockbackDistance": -2}]})", "/effect/levels/0/knockbackDistance", "a knockbackDistance of 0 to 20 metres"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        const std::string path = "assets/effect" + std::to_string(n++) + ".json";
        auto asset = nlohmann::json::parse(R"({"type": "SkillConfig", "playerWeaponTemplates": [{"template": "templates/gun.json"}],
            "maxLevel": 1, "saveKey": "skill-fire"})");
        asset["effect"] = nlohmann::json::parse(c.effect);
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before LoadAsset opens the file.
        std::ofstream(dir / path) << asset.dump();
        try {
            Engine::Content::LoadAsset<SkillConfig>(path);
            // Reached only when the bad asset was accepted; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }
}
