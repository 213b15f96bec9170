/*
 * Checks one element's progress: weapon levels first, then ranks sold beyond the last level, with
 * the price of each. A SkillModel holds only its own level and rank and reads limits and prices
 * from the SkillConfig given to Init, so changing the configuration afterwards affects the model
 * at once. The last two tests go through the content loader instead and check that a faulty asset
 * is refused before a model can use it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/store/JsonSerializer.h"
#include "game/flow/FlowTypes.h"
#include "game/progression/Money.h"
#include "game/progression/SkillModel.h"
#include "ProgressionFixture.h"

using Client::Playerr::Skills::SkillModel;

class SkillModelTest : public ProgressionFixture {};

TEST_F(SkillModelTest, LevelsRiseToMaxLevelMinusOneAndPricesGrowByStep) {
    SkillModel model;
    model.Init(Config("ice", 0));
    EXPECT_EQ(model.levelIndex(), 0);
    EXPECT_EQ(model.levelNumber(), 1);
    // The price is 10 + 10 x level index, which gives 10, 20 and 30.
    EXPECT_EQ(model.GetUpgradeCost(), 10);
    EXPECT_EQ(model.name(), "ice");
    model.Upgrade();
    EXPECT_FALSE(model.isMaxLevel());
    EXPECT_EQ(model.GetUpgradeCost(), 20);
    model.Upgrade();
    EXPECT_TRUE(model.isMaxLevel());
    model.Upgrade();
    EXPECT_EQ(model.levelIndex(), 2);
    // A price is still returned at the last level although nothing is for sale there, so callers
    // must ask isMaxLevel and not rely on the price.
    EXPECT_EQ(model.GetUpgradeCost(), 30);
}

TEST_F(SkillModelTest, APricePastTheIntRangeStaysOutOfReachInsteadOfWrapping) {
    // INT_MAX - 5 plus one step of 10 is 5 past the range, and 1000000000 + 2 x 1000000000 is
    // 3000000000, so both stop at INT_MAX. The last case is an ordinary one: 15 + 2 x 15 = 45.
    struct Case {
        int costStart, costStep, upgrades, cost;
    } cases[] = {
        {INT_MAX, 10, 0, INT_MAX}, {INT_MAX, 10, 2, INT_MAX}, {INT_MAX - 5, 10, 1, INT_MAX},
        {10, INT_MAX, 2, INT_MAX}, {1000000000, 1000000000, 2, INT_MAX}, {15, 15, 2, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.costStart) + " + " + std::to_string(c.costStep) + " x " + std::to_string(c.upgrades));
        SkillConfig* config = Config("ice", 0);
        config->costStart = c.costStart;
        config->costStep = c.costStep;
        SkillModel model;
        model.Init(config);
        for (int i = 0; i < c.upgrades; ++i) model.Upgrade();
        EXPECT_EQ(model.GetUpgradeCost(), c.cost);
        // A price that wrapped round would be negative, and a wallet of 1000 would cover it. Here
        // only the 45 may be affordable.
        EXPECT_EQ(Client::Money(1000).IsSufices(model.GetUpgradeCost()), c.cost <= 1000) << "never free";
    }
}

// Ranks come after the last weapon level only, up to maxRank, each dearer by rankCostStep; odd
// ranks add damage and even ranks rate, so rank n gives ceil(n/2) damage steps and floor(n/2) rate steps.
TEST_F(SkillModelTest, RanksAreSoldOnlyPastTheLastLevelUpToMaxRankAtRisingPrices) {
    SkillConfig* config = Config("ice", 0);
    config->maxRank = 3;
    config->rankCostStart = 60;
    config->rankCostStep = 10;
    SkillModel model;
    model.Init(config);
    EXPECT_FALSE(model.canBuyRank()) << "level 1 of 3";
    // Refused without any effect, since the element is still at its first level; two upgrades then
    // bring it to the last.
    model.BuyRank();
    EXPECT_EQ(model.rank(), 0);
    model.Upgrade();
    model.Upgrade();
    // Each row is the state before a purchase: the price asked and the scales at ranks 0, 1 and 2.
    // The first rank moves damage, the second rate, and the third, checked after the loop, damage
    // again.
    struct Step {
        int cost;
        float damage, rate;
    } steps[] = {{60, 1.0f, 1.0f},
                 {70, 1 + SkillModel::kDamagePerRank, 1.0f},
                 {80, 1 + SkillModel::kDamagePerRank, 1 + SkillModel::kRatePerRank}};
    for (const auto& s : steps) {
        SCOPED_TRACE(model.rank());
        ASSERT_TRUE(model.canBuyRank());
        EXPECT_EQ(model.GetRankCost(), s.cost);
        EXPECT_FLOAT_EQ(model.damageScale(), s.damage);
        EXPECT_FLOAT_EQ(model.rateScale(), s.rate);
        model.BuyRank();
    }
    EXPECT_EQ(model.rank(), 3);
    EXPECT_FLOAT_EQ(model.damageScale(), 1 + 2 * SkillModel::kDamagePerRank);
    EXPECT_FLOAT_EQ(model.rateScale(), 1 + SkillModel::kRatePerRank);
    EXPECT_FALSE(model.canBuyRank());
    model.BuyRank();
    EXPECT_EQ(model.rank(), 3);
    EXPECT_EQ(model.levelIndex(), 2) << "a rank leaves the weapon level";

    // The rank price saturates like the level price; a stored rank out of range is brought back.
    config->rankCostStart = INT_MAX;
    EXPECT_EQ(model.GetRankCost(), INT_MAX);
    for (auto [stored, clamped] : {std::pair{-4, 0}, {7, 3}, {2, 2}}) {
        // The setter takes the stored number as it is; ClampRank then brings it into 0 to maxRank
        // and returns whether it had to change anything, so 2 gives false.
        model.rank(stored);
        EXPECT_EQ(model.ClampRank(), stored != clamped);
        EXPECT_EQ(model.rank(), clamped);
    }
    config->maxRank = 0;
    EXPECT_FALSE(model.canBuyRank()) << "an element without ranks stops at its last level";
}

TEST_F(SkillModelTest, MaxLevelOneStartsAtItsMaximum) {
    SkillModel model;
    // The third argument is maxLevel; with 1, index 0 is both the first level and the last.
    model.Init(Config("fire", 0, 1));
    EXPECT_TRUE(model.isMaxLevel());
    model.Upgrade();
    EXPECT_EQ(model.levelIndex(), 0);
}

TEST_F(SkillModelTest, SavedFormIsOneMemberAndReadsBackWithItsConfiguration) {
    SkillModel model;
    model.Init(Config("ice", 0));
    model.Upgrade();
    model.Upgrade();
    // Rank is not part of this text, so the form of the element's save stays the same whether
    // ranks exist or not.
    EXPECT_EQ(Engine::JsonSerializer::ToJson(model), R"({"_levelIndex":2})");

    SkillModel back;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(R"({"_levelIndex":1})", back));
    // Reading the text sets only the level; there is no configuration until Init, so prices and
    // limits must not be asked for before it.
    EXPECT_EQ(back.config(), nullptr);
    back.Init(configs.back().get());
    EXPECT_EQ(back.levelNumber(), 2);
    EXPECT_EQ(back.GetUpgradeCost(), 20);
}

TEST_F(SkillModelTest, LevelOutsideTheAssetIsClampedAndHasNoWeaponUntilThen) {
    SkillModel model;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(R"({"_levelIndex":7})", model));
    model.Init(Config("ice", 0));
    EXPECT_FALSE(model.currentPlayerWeaponTemplate());  // no template past the list, no crash
    // Returns true when the index had to be moved, here from 7 to 2. The last call in this test
    // finds 0 already in range and returns false.
    EXPECT_TRUE(model.ClampLevelIndex());
    EXPECT_EQ(model.levelIndex(), 2);
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(R"({"_levelIndex":-3})", model));
    EXPECT_TRUE(model.ClampLevelIndex());
    EXPECT_EQ(model.levelIndex(), 0);
    EXPECT_FALSE(model.ClampLevelIndex());
}

TEST_F(SkillModelTest, AssetNeedsATemplateForEveryLevel) {
    Client::RegisterFlowTypes();
    auto dir = folder / "content";
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates/gun.json") << R"({"objects": [{"name": "Gun"}]})";
    // Two levels with two templates and a save key make this asset complete; it gives no
    // costStart, so the 10 checked below is the default.
    std::ofstream(dir / "assets/good.json") << R"({"type": "SkillConfig", "tag": "Ice", "sprite": "icons/ice",
        "playerWeaponTemplates": [{"template": "templates/gun.json"}, {"template": "templates/gun.json"}],
        "maxLevel": 2, "experienceForOpen": 0, "saveKey": "skill-ice"})";
    // Without a maxLevel the default applies, and one template is not enough for it.
    std::ofstream(dir / "assets/short.json") << R"({"type": "SkillConfig", "tag": "Fire",
        "playerWeaponTemplates": [{"template": "templates/gun.json"}], "saveKey": "skill-fire"})";
    // Here the template count matches maxLevel, so the absent saveKey is the only reason to refuse
    // it.
    std::ofstream(dir / "assets/nokey.json") << R"({"type": "SkillConfig", "playerWeaponTemplates": [{"template": "templates/gun.json"}], "maxLevel": 1})";
    Engine::Content::SetRoot(dir);

    auto* good = Engine::Content::LoadAsset<SkillConfig>("assets/good.json");
    EXPECT_EQ(good->tag, SkillConfig::Tag::Ice);
    EXPECT_EQ(good->costStart, 10);
    SkillModel model;
    model.Init(good);
    EXPECT_EQ(model.currentPlayerWeaponTemplate().path(), "templates/gun.json");
    // The name comes from the asset's file name, not from its tag, which is Ice.
    EXPECT_EQ(model.name(), "good");
    EXPECT_THROW(Engine::Content::LoadAsset<SkillConfig>("assets/short.json"), Engine::ContentError);
    EXPECT_THROW(Engine::Content::LoadAsset<SkillConfig>("assets/nokey.json"), Engine::ContentError);
}

TEST_F(SkillModelTest, AssetNumbersOutOfBoundsAndTheGamesOwnKeysAreRefusedAtTheirField) {
    Client::RegisterFlowTypes();
    auto dir = folder / "content";
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates/gun.json") << R"({"objects": [{"name": "Gun"}]})";
    Engine::Content::SetRoot(dir);
    // Saved elements share one store with the game's other values, so an element keyed "money"
    // would write its text over the coins, and one keyed "rank.skill-ice" would collide with the
    // ranks of "skill-ice". Whole prefixes are reserved, so "settings.future" is refused without
    // being named in full, and so is any key ending in ".bad", where backups go.
    struct Case {
        const char* fields;
        const char* pointer;
        const char* expected;
    } cases[] = {
        {R"("costStart": 2147483647)", "/costStart", "a costStart of 0 to 1000000000"},
        {R"("costStart": -1)", "/costStart", "a costStart of 0 to 1000000000"},
        {R"("costStep": 1000000001)", "/costStep", "a costStep of 0 to 1000000000"},
        {R"("costStep": -10)", "/costStep", "a costStep of 0 to 1000000000"},
        {R"("maxLevel": 101)", "/maxLevel", "a maxLevel of 1 to 100"},
        {R"("experienceForOpen": 1000001)", "/experienceForOpen", "an experienceForOpen of 0 to 1000000"},
        {R"("saveKey": "player-model")", "/saveKey", "not the game's own key \"player-model\", got \"player-model\""},
        {R"("saveKey": "money")", "/saveKey", "the game's own key \"money\""},
        {R"("saveKey": "level")", "/saveKey", "the game's own key \"level\""},
        {R"("saveKey": "castle-health")", "/saveKey", "the game's own key \"castle-health\""},
        {R"("saveKey": "weakness-card-shown")", "/saveKey", "the game's own key \"weakness-card-shown\""},
        {R"("saveKey": "tutorial")", "/saveKey", "the game's own key \"tutorial\""},
        {R"("saveKey": "settings.music-volume")", "/saveKey", "the game's own key \"settings.*\""},
        {R"("saveKey": "settings.future")", "/saveKey", "the game's own key \"settings.*\""},
        {R"("saveKey": "skill-fire.bad")", "/saveKey", "the game's own key \"<key>.bad\""},
        {R"("saveKey": "trigger-hint.ice")", "/saveKey", "the game's own key \"trigger-hint.*\""},
        {R"("saveKey": "rank.skill-ice")", "/saveKey", "the game's own key \"rank.*\""},
        {R"("saveKey": "castle-upgrade.door")", "/saveKey", "the game's own key \"castle-upgrade.*\""},
        {R"("maxRank": 1001)", "/maxRank", "a maxRank of 0 to 1000"},
        {R"("maxRank": -1)", "/maxRank", "a maxRank of 0 to 1000"},
        {R"("rankCostStart": -1)", "/rankCostStart", "a rankCostStart of 0 to 1000000000"},
        {R"("rankCostStep": 1000000001)", "/rankCostStep", "a rankCostStep of 0 to 1000000000"},
        {R"("openCost": -5)", "/openCost", "an openCost of 0 to 1000000000"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string path = "assets/bad" + std::to_string(n++) + ".json";
        auto asset = nlohmann::json::parse(R"({"type": "SkillConfig", "playerWeaponTemplates": [{"template": "templates/gun.json"}],
            "maxLevel": 1, "saveKey": "skill-fire"})");
        // Starts from an asset that is valid as it stands and overlays a single field, replacing
        // saveKey where the case gives one. The error can then come only from that field.
        asset.update(nlohmann::json::parse(std::string("{") + c.fields + "}"));
        std::ofstream(dir / path) << asset.dump();
        try {
            Engine::Content::LoadAsset<SkillConfig>(path);
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.pointer(), c.pointer);
            // The expected text is searched for within the message, so most cases leave out the
            // value that was found.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }
}
