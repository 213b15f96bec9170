/*
 * Checks slot choice and icon filling on ChooseWidget, using a bare object hierarchy built in
 * code. SetUp leaves the widget's object inactive, so a test starts the choice by activating it,
 * then drives it through OnClick, the currentSlotId setter or SetSprites. The outcome is read back
 * from the active flags and Image sprites of the slot children, which the helpers reach by child
 * index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/player/ChooseWidget.h"

using namespace Engine;
using Client::Ui::ChooseWidget;

namespace {

// A widget with four slots: chosen marker, other marker, icon, cooldown fill.
class ChooseWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* o = world.CreateObject("ChooseWidget");
        o->SetActive(false);
        // Creation order matters: Selected becomes child 0, Unselected 1, Icon 2 and Cooldown 3.
        // Chosen, Unchosen and Icon rely on these indexes, so reordering the lines would make them
        // read the wrong object.
        for (int i = 0; i < 4; ++i) {
            SceneObject* slot = world.CreateObject(std::to_string(i), o->transform());
            world.CreateObject("Selected", slot->transform());
            world.CreateObject("Unselected", slot->transform());
            world.CreateObject("Icon", slot->transform())->AddComponent<Image>();
            world.CreateObject("Cooldown", slot->transform())->AddComponent<Image>();
        }
        widget = o->AddComponent<ChooseWidget>();
    }
    SceneObject* Slot(int i) { return widget->sceneObject()->GetChild(i); }
    bool Chosen(int i) { return Slot(i)->GetChild(0)->activeSelf(); }
    bool Unchosen(int i) { return Slot(i)->GetChild(1)->activeSelf(); }
    std::string Icon(int i) { return Slot(i)->GetChild(2)->GetComponent<Image>()->sprite(); }

    World world;
    ChooseWidget* widget = nullptr;
};

TEST_F(ChooseWidgetTest, BeingShownChoosesTheFirstSlot) {
    EXPECT_EQ(widget->currentSlotId(), -1);
    widget->sceneObject()->SetActive(true);
    EXPECT_EQ(widget->currentSlotId(), 0);
    EXPECT_TRUE(Chosen(0));
    EXPECT_FALSE(Unchosen(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(!Chosen(i) && Unchosen(i)) << i;
}

TEST_F(ChooseWidgetTest, TappingASlotMarksItAndReportsIt) {
    widget->sceneObject()->SetActive(true);
    widget->OnClick(widget->GetSlot(2));
    EXPECT_EQ(widget->currentSlotId(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Chosen(i), i == 2) << i;
        EXPECT_EQ(Unchosen(i), i != 2) << i;
    }
    // Slot 2 is still the choice here, so getting 0 after hiding and showing proves that the
    // earlier choice is dropped.
    widget->sceneObject()->SetActive(false);
    widget->sceneObject()->SetActive(true);
    EXPECT_EQ(widget->currentSlotId(), 0) << "shown again, it starts at the first slot";
}

TEST_F(ChooseWidgetTest, AnIdMatchingNoSlotShowsEverySlotUnchosen) {
    widget->sceneObject()->SetActive(true);
    // The last slot is 3. The setter is expected to keep 7 as given, without clamping it.
    widget->currentSlotId(7);
    EXPECT_EQ(widget->currentSlotId(), 7);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(!Chosen(i) && Unchosen(i)) << i;
    EXPECT_EQ(widget->GetSlot(4), nullptr);
}

TEST_F(ChooseWidgetTest, SpritesFillTheFirstSlotsAndHideTheRest) {
    widget->sceneObject()->SetActive(true);
    widget->currentSlotId(3);
    widget->SetSprites({"icons/ice", "icons/fire"});
    EXPECT_EQ(Icon(0), "icons/ice");
    EXPECT_EQ(Icon(1), "icons/fire");
    EXPECT_TRUE(Slot(1)->activeSelf());
    EXPECT_FALSE(Slot(2)->activeSelf());
    EXPECT_FALSE(Slot(3)->activeSelf());
    EXPECT_EQ(widget->currentSlotId(), 3) << "the choice is left alone";

    // Six sprites for four slots: "a" to "d" land in slots 0 to 3, the surplus is ignored, and
    // slots 2 and 3, hidden by the previous call, must come back.
    widget->SetSprites({"a", "b", "c", "d", "e", "f"});
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Slot(i)->activeSelf());
        EXPECT_EQ(Icon(i), std::string(1, static_cast<char>('a' + i)));
    }
}

}  // namespace
