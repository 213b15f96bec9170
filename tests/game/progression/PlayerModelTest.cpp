/*
 * Checks how PlayerModel turns one experience number into a count of open elements, and how it
 * keeps that number and each element's progress across saves. Experience has to be in the model
 * before Init and LoadElements, and the elements' saved texts have to be in the store before
 * LoadElements reads them. A restart is played by flushing the store, reopening it and loading a
 * second model with the same configurations. Values that are damaged or out of range must come
 * back usable, logged and backed up.
 */
#include <gtest/gtest.h>

#include "engine/store/JsonSerializer.h"
#include "game/progression/PlayerModel.h"
#include "ProgressionFixture.h"

using Client::Playerr::PlayerModel;
using Client::Playerr::Skills::SkillModel;

class PlayerModelTest : public ProgressionFixture {
protected:
    // Thresholds are given per element, not as running totals. The configurations belong to the
    // fixture, so they outlive the model that points to them.
    PlayerModel& Load(std::initializer_list<int> thresholds, int experience = 0) {
        auto list = Configs(thresholds);
        ApplyExperience(experience);
        model.Init();
        model.LoadElements(list);
        return model;
    }
    // ASSERT_TRUE leaves its function with a plain return, so it needs a void one and could not
    // stand in Load, which returns a reference.
    void ApplyExperience(int experience) {
        ASSERT_TRUE(Engine::JsonSerializer::FromJson(
            R"({"_openElementExperience":)" + std::to_string(experience) + "}", model));
    }
    PlayerModel model;
};

TEST_F(PlayerModelTest, OpenCountFollowsCumulativeThresholds) {
    // Thresholds add up from the first element. {0, 3, 3} gives totals 0, 3 and 6, so experience 2
    // opens one element and 3 opens two; {0, 3, 0, 2} gives 0, 3, 3 and 5, so experience 3 opens
    // three.
    struct Case {
        std::vector<int> thresholds;
        int experience;
        int open;
    } cases[] = {
        {{3, 3, 3}, 0, 0}, {{0, 0, 4}, 0, 2}, {{0, 3, 3}, 2, 1}, {{0, 3, 3}, 3, 2},
        {{0, 3, 3}, 6, 3}, {{0, 3, 3}, 50, 3},  // more than every threshold opens all
        {{0, 3, 0, 2}, 3, 3},                   // a 0 threshold opens with the one before it
    };
    for (const auto& c : cases) {
        PlayerModel m;
        std::vector<SkillConfig*> list;
        // The fixture's list grows with every configuration made, so its size gives each element a
        // name, and with it a save key, that no earlier case has used.
        for (int t : c.thresholds) list.push_back(Config("e" + std::to_string(configs.size()), t));
        ASSERT_TRUE(Engine::JsonSerializer::FromJson(
            R"({"_openElementExperience":)" + std::to_string(c.experience) + "}", m));
        m.Init();
        m.LoadElements(list);
        EXPECT_EQ(m.openSkillsCount(), c.open) << "experience " << c.experience;
    }
}

TEST_F(PlayerModelTest, NothingOpenWithThresholdsThreeThreeThree) {
    Load({3, 3, 3});
    EXPECT_EQ(model.GetLastOpenSkill(), nullptr);
    // With nothing open the next element is the first of the list, while the last open one is
    // null; callers have to allow for both.
    EXPECT_EQ(model.GetNextOpenSkill(), model.GetSkill(0));
    EXPECT_FLOAT_EQ(model.GetExperienceForOpenNextElementNormalized(0), 0.0f);
    EXPECT_TRUE(model.OpenSkillsToSpriteList().empty());
}

TEST_F(PlayerModelTest, ExperienceFillsTheBarAndOpensTheNextElement) {
    Load({0, 3, 3}, 1);
    // The argument is experience not yet added: 1 of 3 fills a third of the bar, and one more on
    // top shows two thirds without changing the model.
    EXPECT_FLOAT_EQ(model.GetExperienceForOpenNextElementNormalized(0), 1.0f / 3);
    EXPECT_FLOAT_EQ(model.GetExperienceForOpenNextElementNormalized(1), 2.0f / 3);
    // Starts as true so that the check proves the call writes false, rather than leaving the flag
    // alone. Each call adds one point, so experience goes 1, 2, 3, and only the second call
    // reaches fire's threshold.
    bool opened = true;
    model.AddSkillsExperience(opened);
    EXPECT_FALSE(opened);
    model.AddSkillsExperience(opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(model.openSkillsCount(), 2);
    EXPECT_EQ(model.GetNextOpenSkill(), model.GetSkill(2));
    // The running total 0 + 3 + 3, not the 3 that this element adds by itself.
    EXPECT_EQ(model.GetSkillExperienceForOpen(2), 6);
    EXPECT_EQ(model.OpenSkillsToSpriteList(), (std::vector<std::string>{"icons/ice", "icons/fire"}));
}

TEST_F(PlayerModelTest, AllOpenStopsExperienceAndEmptiesTheBar) {
    Load({0, 1}, 1);
    EXPECT_TRUE(model.isAllSkillsOpen());
    EXPECT_EQ(model.GetNextOpenSkill(), nullptr);
    EXPECT_FLOAT_EQ(model.GetExperienceForOpenNextElementNormalized(0), 0.0f);
    bool opened = true;
    model.AddSkillsExperience(opened);
    EXPECT_FALSE(opened);
    // Experience stays at 1 once everything is open, so it does not grow without use in the save.
    EXPECT_EQ(model.openElementExperience(), 1);
}

TEST_F(PlayerModelTest, IndexesOutsideTheListThrowAndUnknownModelsCountZero) {
    Load({2, 3});
    EXPECT_THROW(model.GetSkill(2), std::out_of_range);
    EXPECT_THROW(model.GetSkill(-1), std::out_of_range);
    EXPECT_THROW(model.GetSkillExperienceForOpen(2), std::out_of_range);
    // The two ends differ: an index past the list throws, but -1 counts as needing nothing, like a
    // model that is not in the list.
    EXPECT_EQ(model.GetSkillExperienceForOpen(-1), 0);
    SkillModel stranger;
    EXPECT_EQ(model.GetSkillExperienceForOpen(&stranger), 0);
    EXPECT_EQ(model.GetSkillExperienceForOpen(nullptr), 0);
    // Looked up by address, the second element gives the total 2 + 3.
    EXPECT_EQ(model.GetSkillExperienceForOpen(model.GetSkill(1)), 5);
}

TEST_F(PlayerModelTest, SavedElementsReadBackInANewProcess) {
    Load({0, 3, 3}, 4);
    model.GetSkill(0)->Upgrade();
    model.GetSkill(1)->Upgrade();
    model.GetSkill(1)->Upgrade();
    // The two parts are stored separately: the model's own text holds only experience, and
    // SaveElements writes the levels under each element's key.
    store->SetString("player-model", Engine::JsonSerializer::ToJson(model));
    model.SaveElements();
    EXPECT_EQ(store->GetString("skill-ice"), R"({"_levelIndex":1})");
    EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":4})");
    store->Flush();

    // From here only flushed data counts; the second model gets nothing from the first but the
    // configurations.
    OpenStore();
    PlayerModel back;
    ASSERT_TRUE(Engine::JsonSerializer::FromJson(store->GetString("player-model"), back));
    back.Init();
    back.LoadElements(std::vector<SkillConfig*>{configs[0].get(), configs[1].get(), configs[2].get()});
    EXPECT_EQ(back.GetSkill(0)->levelIndex(), 1);
    EXPECT_EQ(back.GetSkill(1)->levelIndex(), 2);
    EXPECT_EQ(back.GetSkill(2)->levelIndex(), 0);
    EXPECT_EQ(back.openSkillsCount(), 2);
}

TEST_F(PlayerModelTest, DamagedElementTextStartsAfreshKeepsTheTextAndSparesTheOthers) {
    store->SetString("skill-ice", R"({"_levelIndex":2})");
    store->SetString("skill-fire", "{not json");
    store->SetString("skill-stone", R"({"_levelIndex":9})");  // the asset allows 0..2
    Load({0, 0, 0});
    EXPECT_EQ(model.GetSkill(0)->levelIndex(), 2);
    EXPECT_EQ(model.GetSkill(1)->levelIndex(), 0);
    // A level that can be read but is too high is lowered to the last one, whereas text that
    // cannot be read at all starts over at 0.
    EXPECT_EQ(model.GetSkill(2)->levelIndex(), 2);
    EXPECT_EQ(store->GetString("skill-fire.bad"), "{not json");
    EXPECT_TRUE(Engine::Log::Contains("badSave=skill-fire", Engine::LogLevel::Error));
    EXPECT_TRUE(Engine::Log::Contains("levelOutOfRange=skill-stone", Engine::LogLevel::Error));
}

TEST_F(PlayerModelTest, TamperedSavedValuesAreBroughtIntoRangeLoggedAndKept) {
    // The first two numbers fit an int, so they are read and then raised to 0. 2147483648 is one
    // past the int range and 1e400 is past a double's, so those count as unreadable text instead.
    // 2147483647 is legal and stays as it is.
    struct Case {
        const char* text;
        int experience;
        const char* logged;
    } cases[] = {
        {R"({"_openElementExperience":-2147483648})", 0, "experienceOutOfRange=player-model, -2147483648"},
        {R"({"_openElementExperience":-1})", 0, "experienceOutOfRange=player-model, -1"},
        {R"({"_openElementExperience":2147483648})", 0, "badSave=player-model"},
        {R"({"_openElementExperience":1e400})", 0, "badSave=player-model"},
        {R"({"_openElementExperience":2147483647})", 2147483647, nullptr},
    };
    auto list = Configs({0, 3, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::Log::StartCapture();
        // The last case expects no backup, so one left by an earlier case would make it fail.
        store->DeleteKey("player-model.bad");
        store->SetString("player-model", c.text);
        PlayerModel m;
        m.LoadSaved("player-model");
        m.Init();
        m.LoadElements(list);
        EXPECT_EQ(m.openElementExperience(), c.experience);
        // Asks with one point pending: added to an experience of 2147483647 in plain int
        // arithmetic it would overflow, and the bar must stay within 0 to 1 even there.
        float fill = m.GetExperienceForOpenNextElementNormalized(1);
        EXPECT_GE(fill, 0.0f);
        EXPECT_LE(fill, 1.0f);
        if (c.logged) {
            EXPECT_TRUE(Engine::Log::Contains(c.logged, Engine::LogLevel::Error));
            EXPECT_EQ(store->GetString("player-model.bad"), c.text);
        } else {
            EXPECT_FALSE(store->HasKey("player-model.bad"));
        }
    }
}

TEST_F(PlayerModelTest, AnElementLevelOutOfRangeKeepsItsTextUnderTheBackupKey) {
    store->SetString("skill-ice", R"({"_levelIndex":2147483647})");
    store->SetString("skill-fire", R"({"_levelIndex":-2147483648})");
    Load({0, 0});
    EXPECT_EQ(model.GetSkill(0)->levelIndex(), 2);
    // The level number is the index plus one, so an index left at 2147483647 would overflow here;
    // limited to 2 it gives 3.
    EXPECT_EQ(model.GetSkill(0)->levelNumber(), 3);
    EXPECT_EQ(model.GetSkill(1)->levelIndex(), 0);
    EXPECT_EQ(store->GetString("skill-ice.bad"), R"({"_levelIndex":2147483647})");
    EXPECT_EQ(store->GetString("skill-fire.bad"), R"({"_levelIndex":-2147483648})");
}

// A save from before ranks (no rank keys) reads back whole and, saved again, gains no key it did not
// have; a bought rank is stored under "rank.<saveKey>" and survives a restart; a tampered one is
// brought into range and kept under its backup key.
TEST_F(PlayerModelTest, RanksLiveUnderKeysOfTheirOwnSoOlderSavesLoadUnchanged) {
    store->SetString("skill-ice", R"({"_levelIndex":2})");
    store->SetString("skill-fire", R"({"_levelIndex":1})");
    auto list = Configs({0, 0, 3});
    // Set before loading, because stored ranks are limited to maxRank as they are read.
    for (auto* c : list) c->maxRank = 5;
    model.Init();
    model.LoadElements(list);
    EXPECT_EQ(model.GetSkill(0)->levelIndex(), 2);
    EXPECT_EQ(model.GetSkill(1)->levelIndex(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.GetSkill(i)->rank(), 0);
    model.SaveElements();
    EXPECT_EQ(store->GetString("skill-ice"), R"({"_levelIndex":2})");
    for (const char* key : {"rank.skill-ice", "rank.skill-fire", "rank.skill-stone"}) EXPECT_FALSE(store->HasKey(key)) << key;

    // Ice is already at its last level, index 2, so its ranks can be bought.
    model.GetSkill(0)->BuyRank();
    model.GetSkill(0)->BuyRank();
    model.SaveElements();
    EXPECT_EQ(store->GetInt("rank.skill-ice"), 2);
    store->SetInt("rank.skill-fire", 99);
    store->Flush();

    OpenStore();
    PlayerModel back;
    back.Init();
    back.LoadElements(list);
    EXPECT_EQ(back.GetSkill(0)->rank(), 2);
    EXPECT_EQ(back.GetSkill(0)->levelIndex(), 2);
    // Fire is only at level index 1, yet its stored rank is limited by maxRank alone and not reset
    // to 0.
    EXPECT_EQ(back.GetSkill(1)->rank(), 5) << "brought into 0 .. maxRank";
    EXPECT_EQ(store->GetInt("rank.skill-fire.bad"), 99);
}

// Buying the next element opens it as play would: the experience rises to its threshold, so the
// bar toward the one after starts empty; an element priced 0 opens only by play.
TEST_F(PlayerModelTest, TheNextElementOpensWithCoinsOnlyWhenItHasAPrice) {
    auto list = Configs({0, 3, 3, 3});
    list[1]->openCost = 150;
    list[2]->openCost = 0;
    list[3]->openCost = 350;
    ApplyExperience(1);
    model.Init();
    model.LoadElements(list);
    EXPECT_EQ(model.GetNextSkillOpenCost(), 150);
    ASSERT_TRUE(model.OpenNextSkill());
    EXPECT_EQ(model.openSkillsCount(), 2);
    // The running totals are 0, 3, 6 and 9. Buying lifts experience from 1 to exactly 3, so the
    // point already earned toward fire is absorbed and not carried over.
    EXPECT_EQ(model.openElementExperience(), 3);
    EXPECT_FLOAT_EQ(model.GetExperienceForOpenNextElementNormalized(0), 0.0f);

    EXPECT_EQ(model.GetNextSkillOpenCost(), 0) << "stone opens only by play";
    EXPECT_FALSE(model.OpenNextSkill());
    EXPECT_EQ(model.openSkillsCount(), 2);
    EXPECT_EQ(model.openElementExperience(), 3);

    // Three points take experience from 3 to 6, the total at which stone opens; the flag reflects
    // the last call.
    bool opened = false;
    for (int i = 0; i < 3; ++i) model.AddSkillsExperience(opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(model.GetNextSkillOpenCost(), 350);
    ASSERT_TRUE(model.OpenNextSkill());
    EXPECT_TRUE(model.isAllSkillsOpen());
    // A price of 0 means "not for sale", both for an element that opens only by play and when none
    // is left, so it must not be shown as free.
    EXPECT_EQ(model.GetNextSkillOpenCost(), 0);
    EXPECT_FALSE(model.OpenNextSkill());
}
