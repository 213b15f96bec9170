// The lobby's start label and the pause screen's key hint follow what pressed last: a finger says
// "TAP" and shows no keys, a mouse says "CLICK" and names the keys; the platform's guess holds only
// until the first press.
#include <gtest/gtest.h>

#include <string>

#include "support/GameContentTest.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace {

constexpr double kDt = 1.0 / 60;

class PointerTextTest : public QuietGameContentTest {
protected:
    PointerTextTest() : QuietGameContentTest("sk-pointer-text") {}
    std::string Label(const char* path) { return world->Find(path)->GetComponent<Engine::Text>()->text(); }
    // A press and release at a corner of the screen (no button there), by finger or by mouse.
    void Press(bool touch) {
        Engine::InputEvent down{Engine::InputEventType::PointerDown, {2, 2}, {}};
        down.touch = touch;
        Engine::Input::Get().Queue(down);
        world->Frame(kDt);
        Engine::Input::Get().Queue({Engine::InputEventType::PointerUp, {2, 2}, {}});
        world->Frame(kDt);
    }
};

TEST_F(PointerTextTest, TheWordsFollowTheLastPress) {
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(kDt);
    const char* start = "lobby-screen/StartButton/Label";
    const char* hint = "pause-screen/Hint";
    // Desktop: a mouse until told otherwise, and the quit key is offered.
    EXPECT_EQ(Label(start), "CLICK TO START");
    Engine::Input::Get().pointerKindGuess(Engine::Input::PointerKind::Touch);
    world->Frame(kDt);
    EXPECT_EQ(Label(start), "TAP TO START");
    Press(false);
    EXPECT_EQ(Label(start), "CLICK TO START");
    // After a press the guess no longer counts.
    Engine::Input::Get().pointerKindGuess(Engine::Input::PointerKind::Touch);
    world->Frame(kDt);
    EXPECT_EQ(Label(start), "CLICK TO START");
    Press(true);
    EXPECT_EQ(Label(start), "TAP TO START");
    // The pause screen's hint (shown or not, it is worded on activation and every frame).
    world->Find("pause-screen")->SetActive(true);
    world->Frame(kDt);
    EXPECT_EQ(Label(hint), "");
    Press(false);
    EXPECT_EQ(Label(hint), "Esc resumes   Ctrl+Q saves and quits");
}

}  // namespace
