// After an upgrade turns a held weapon into a released one (or back), the next battle tells the
// player at their first press with it, once per save.
#include <gtest/gtest.h>

#include <string>

#include "support/GameContentTest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/SkillConfig.h"
#include "game/progression/SkillModel.h"
#include "game/ui/TriggerHint.h"

namespace {

using Client::Ui::TriggerHint;
constexpr double kDt = 1.0 / 60;

// Fixture for tests that reach the hint through a real battle. `store` and `world` are inherited:
// the first is filled before a scene loads, the second is stepped by hand.
class TriggerHintTest : public QuietGameContentTest {
protected:
    TriggerHintTest() : QuietGameContentTest("sk-trigger-hint") {}
    // The first level's battle with ice at `levelIndex`, just started.
    void StartBattle(int levelIndex) {
        // The saved index counts from zero, so 1 is ice after one upgrade. It is written before
        // LoadScene so that the battle starts with that weapon.
        store->SetString("skill-ice", R"({"_levelIndex":)" + std::to_string(levelIndex) + "}");
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(kDt);
        world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
        for (int i = 0; i < 30; ++i) world->Frame(kDt);
        // Looked up again for each battle, because a second StartBattle() loads the scene anew and
        // the earlier pointer belongs to the previous one.
        hint = world->Find("game-screen/TriggerHint")->GetComponent<TriggerHint>();
        ASSERT_NE(hint, nullptr);
    }
    // A tap in the middle of the screen, down and up over two frames.
    void Tap() {
        // Only the press is handled here. The release stays queued until the caller's next frame,
        // so checks made right after Tap() see the press alone.
        Engine::Input::Get().Queue({Engine::InputEventType::PointerDown, {500, 500}, {}});
        world->Frame(kDt);
        Engine::Input::Get().Queue({Engine::InputEventType::PointerUp, {500, 500}, {}});
    }
    TriggerHint* hint = nullptr;
};

TEST_F(TriggerHintTest, TakeTellsOfEachChangeOfTriggerOnceAndNothingElse) {
    auto* ice = Engine::Content::LoadAsset<Client::Playerr::Skills::SkillConfig>("assets/skills/ice.json");
    auto* lightning = Engine::Content::LoadAsset<Client::Playerr::Skills::SkillConfig>("assets/skills/lightning.json");
    Client::Playerr::Skills::SkillModel iceModel, lightningModel;
    iceModel.Init(ice);
    lightningModel.Init(lightning);
    EXPECT_EQ(TriggerHint::Take(iceModel), "") << "the first level changes nothing";
    iceModel.Upgrade();
    EXPECT_EQ(TriggerHint::Take(iceModel), "Release to drop a splash") << "the spray is held, the splash released";
    EXPECT_EQ(TriggerHint::Take(iceModel), "") << "told once";
    // What was told is kept in the store, not in the model. After one upgrade the key holds 2
    // while the level index is 1.
    EXPECT_EQ(store->GetInt("trigger-hint.ice"), 2);
    iceModel.Upgrade();
    EXPECT_EQ(TriggerHint::Take(iceModel), "") << "level 3 fires as level 2";
    lightningModel.Upgrade();
    EXPECT_EQ(TriggerHint::Take(lightningModel), "") << "every lightning level is held";
}

TEST_F(TriggerHintTest, TheFirstPressOfTheNextBattleShowsTheHintWhichGoesAndNeverComesBack) {
    StartBattle(1);
    auto* label = world->Find("game-screen/TriggerHint/Panel/Label")->GetComponent<Engine::Text>();
    EXPECT_FALSE(hint->shown()) << "nothing before the first press";
    Tap();
    EXPECT_TRUE(hint->shown());
    EXPECT_EQ(label->text(), "Release to drop a splash");
    // The division is cut to a whole number and may lose part of a frame, so two extra frames
    // carry the run past the end. They also handle the release Tap() left queued.
    for (int i = 0; i < static_cast<int>(TriggerHint::kShowSeconds / kDt) + 2; ++i) world->Frame(kDt);
    EXPECT_FALSE(hint->shown()) << "it goes after a few seconds";
    Tap();
    EXPECT_FALSE(hint->shown());

    StartBattle(1);  // the next battle of the same save
    Tap();
    EXPECT_FALSE(hint->shown()) << "shown once per save";
}

TEST_F(TriggerHintTest, AFreshSaveGetsNoHint) {
    StartBattle(0);
    Tap();
    EXPECT_FALSE(hint->shown());
    // With nothing to tell, the press must not leave a mark in the save either.
    EXPECT_FALSE(store->HasKey("trigger-hint.ice"));
}

}  // namespace
