/*
 * Checks two pieces of the game screen: a label that writes the level number when it is shown, and
 * a drag hint that goes away once the player has dragged far enough. Both find what they need
 * through shared links, so the tests register a level, a touch relay and a popup before the parts
 * that use them become active. They take the links back at the end, because the links outlast a
 * single test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "framework/TouchInput.h"
#include "game/services/IGameLevel.h"
#include "game/ui/HelpControllController.h"
#include "game/ui/LevelLabel.h"
#include "game/ui/UiTypes.h"

using namespace Engine;
using Client::Ui::HelpControllController;

namespace {

constexpr float kDt = 1.0f / 60;

// A level whose index the test sets by hand. It is also an engine object so that it can be
// registered as a shared link.
struct FixedLevel : Engine::Object, Client::LevelLoopSystem::IGameLevel {
    int level = 0;
    int current() const override { return level; }
};

TEST(LevelLabel, ShowsTheLevelCountedFromOneEachTimeItIsShown) {
    World world;
    FixedLevel level;
    SharedLink::AddLink(&level);
    SceneObject* screen = world.CreateObject("game-screen");
    screen->AddComponent<SharedObject>();
    Text* text = world.CreateObject("Level", screen->transform())->AddComponent<Text>();
    SceneObject* o = world.CreateObject("LevelLabel", screen->transform());
    // Inactive before the component is added, so the label does not run before it has been given
    // its text.
    o->SetActive(false);
    auto* label = o->AddComponent<Client::Ui::LevelLabel>();
    label->label(text);

    for (auto [index, shown] : {std::pair{0, "LEVEL 1"}, {9, "LEVEL 10"}, {15, "LEVEL 16"}}) {
        level.level = index;
        o->SetActive(true);
        EXPECT_EQ(text->text(), shown);
        o->SetActive(false);
    }
    // The level lives on the stack, so its link has to go before the function returns.
    SharedLink::DelLink(&level);
}

// The drag hint with its popup and the drag relay, on a 1080 by 1920 screen.
class DragHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.screenSize({1080, 1920});
        touch = world.CreateObject("Touch")->AddComponent<Tamsel::TouchInput>();
        SharedLink::AddLink(touch);
        SceneObject* screen = world.CreateObject("game-screen");
        screen->AddComponent<SharedObject>();
        // The popup starts hidden and is linked before the hint is created, because the hint shows
        // it as soon as it becomes active, without waiting for a frame.
        popup = world.CreateObject("drag-to-move-popup", screen->transform());
        popup->SetActive(false);
        SharedLink::AddNamedLink(HelpControllController::kPopupLinkName, popup);
        hint = world.CreateObject("Hint", screen->transform())->AddComponent<HelpControllController>();
    }
    void TearDown() override {
        SharedLink::DelLink(touch);
        SharedLink::DelNamedLink(HelpControllController::kPopupLinkName);
    }
    // One frame with a sideways drag of `fraction` of the screen's width.
    void DragFrame(float fraction) {
        PointerEventData e;
        // The delta is in pixels: a fraction of 0.04 is 43.2 of the 1080.
        e.delta = {fraction * 1080, 0};
        touch->OnDrag(e);
        world.Frame(kDt);
    }

    World world;
    Tamsel::TouchInput* touch = nullptr;
    SceneObject* popup = nullptr;
    HelpControllController* hint = nullptr;
};

TEST_F(DragHintTest, TheHintGoesOnceTheDragsAddUpToMoreThanATenth) {
    EXPECT_TRUE(popup->activeSelf());
    // The drags add up to 0.08, still under a tenth; the third brings them to 0.11 and the hint
    // goes.
    DragFrame(0.04f);
    DragFrame(0.04f);
    EXPECT_TRUE(popup->activeSelf());
    DragFrame(0.03f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(hint->sceneObject()->activeSelf());
}

TEST_F(DragHintTest, APauseHidesTheHintUntilTheGameGoesOn) {
    world.Frame(kDt);
    world.timeScale(0);
    world.Frame(kDt);
    EXPECT_FALSE(popup->activeSelf()) << "the pause menu lies over it";
    world.timeScale(1);
    world.Frame(kDt);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(DragHintTest, ExactlyATenthOrNoDragAtAllKeepsTheHint) {
    // Ten seconds without a drag: time alone does not dismiss the hint.
    for (int i = 0; i < 600; ++i) world.Frame(kDt);
    EXPECT_TRUE(popup->activeSelf());
    DragFrame(0.05f);
    DragFrame(0.05f);
    // The sum sits on the limit itself, and the hint goes only above it.
    EXPECT_FLOAT_EQ(hint->amount(), 0.1f);
    world.Frame(kDt);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(DragHintTest, AShownAgainHintGoesOnItsNextFrame) {
    DragFrame(0.2f);
    ASSERT_FALSE(popup->activeSelf());
    // The 0.2 dragged earlier is still counted. Activation shows the popup at once, and the next
    // frame finds the sum over the limit and hides it again.
    hint->sceneObject()->SetActive(true);
    EXPECT_TRUE(popup->activeSelf());
    world.Frame(kDt);
    EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
