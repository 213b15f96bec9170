/*
 * Checks one element's level model: its prices and upper limit, the JSON it is saved as, and the
 * repair of a level outside its configuration. A model reads its level from JSON and gets its
 * configuration separately through Init, so the two can disagree until the level is clamped. The
 * last test loads configurations from asset files written on the spot and expects incomplete ones
 * to be refused.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/store/JsonSerializer.h"
#include "game/flow/FlowTypes.h"
#include "game/progression/SkillModel.h"
#include "ProgressionFixture.h"

using Client::Playerr::Skills::SkillModel;

class SkillModelTest : public ProgressionFixture {};

TEST_F(SkillModelTest, LevelsRiseToMaxLevelMinusOneAndPricesGrowByStep) {
    SkillModel model;
    model.Init(Config("ice", 0));
    EXPECT_EQ(model.levelIndex(), 0);
    EXPECT_EQ(model.levelNumber(), 1);
    // The price is 10 plus 10 for each level index, so indices 0, 1 and 2 give 10, 20 and 30.
    EXPECT_EQ(model.GetUpgradeCost(), 10);
    EXPECT_EQ(model.name(), "ice");
    model.Upgrade();
    EXPECT_FALSE(model.isMaxLevel());
    EXPECT_EQ(model.GetUpgradeCost(), 20);
    model.Upgrade();
    EXPECT_TRUE(model.isMaxLevel());
    // With three levels the last index is 2, so this third upgrade must leave the level alone.
    model.Upgrade();
    EXPECT_EQ(model.levelIndex(), 2);
    // A price is still computed at the maximum, so callers have to ask isMaxLevel and not look for
    // a zero price.
    EXPECT_EQ(model.GetUpgradeCost(), 30);
}

TEST_F(SkillModelTest, MaxLevelOneStartsAtItsMaximum) {
    SkillModel model;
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
    EXPECT_EQ(Engine::JsonSerializer::ToJson(model), R"({"_levelIndex":2})");

    SkillModel back;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(R"({"_levelIndex":1})", back));
    // JSON restores the level alone; the configuration stays null until Init, which must keep the
    // level just read.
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
    EXPECT_TRUE(model.ClampLevelIndex());
    EXPECT_EQ(model.levelIndex(), 2);
    // Reading into a model that already has its configuration replaces just the level, so the
    // clamp below works against the same three levels.
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(R"({"_levelIndex":-3})", model));
    EXPECT_TRUE(model.ClampLevelIndex());
    EXPECT_EQ(model.levelIndex(), 0);
    // The return value tells whether the level had to change, and 0 is already in range.
    EXPECT_FALSE(model.ClampLevelIndex());
}

TEST_F(SkillModelTest, AssetNeedsATemplateForEveryLevel) {
    Client::RegisterFlowTypes();
    auto dir = folder / "content";
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "templates");
    // Each temporary stream is closed at the end of its statement, so the file is complete before
    // it is loaded.
    std::ofstream(dir / "templates/gun.json") << R"({"objects": [{"name": "Gun"}]})";
    std::ofstream(dir / "assets/good.json") << R"({"type": "SkillConfig", "tag": "Ice", "sprite": "icons/ice",
        "playerWeaponTemplates": [{"template": "templates/gun.json"}, {"template": "templates/gun.json"}],
        "maxLevel": 2, "experienceForOpen": 0, "saveKey": "skill-ice"})";
    // Without maxLevel the default applies, and one template is too few for it.
    std::ofstream(dir / "assets/short.json") << R"({"type": "SkillConfig", "tag": "Fire",
        "playerWeaponTemplates": [{"template": "templates/gun.json"}], "saveKey": "skill-fire"})";
    // One template does cover one level here, so the refusal does not come from the template
    // count.
    std::ofstream(dir / "assets/nokey.json") << R"({"type": "SkillConfig", "playerWeaponTemplates": [{"template": "templates/gun.json"}], "maxLevel": 1})";
    Engine::Content::SetRoot(dir);

    auto* good = Engine::Content::LoadAsset<SkillConfig>("assets/good.json");
    EXPECT_EQ(good->tag, SkillConfig::Tag::Ice);
    EXPECT_EQ(good->costStart, 10);
    SkillModel model;
    model.Init(good);
    EXPECT_EQ(model.currentPlayerWeaponTemplate().path(), "templates/gun.json");
    // The name of a loaded asset is its file name without folder and extension, not its tag.
    EXPECT_EQ(model.name(), "good");
    EXPECT_THROW(Engine::Content::LoadAsset<SkillConfig>("assets/short.json"), Engine::ContentError);
    EXPECT_THROW(Engine::Content::LoadAsset<SkillConfig>("assets/nokey.json"), Engine::ContentError);
}
