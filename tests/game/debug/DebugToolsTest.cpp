// The debug window toolkit on the real debug interface pass, and the child-stepping key.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/InputFeed.h"
#include "game/debug/PlayerWeaponSwither.h"
#include "game/debug/SampleGuiWindow.h"

using namespace Engine;

namespace {
// One frame at sixty frames a second; every frame in these tests advances the world by this step.
constexpr float kDt = 1.0f / 60;

class Owner : public Component {};

class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height given here is the one ToScreen subtracts from, so a window y of 100 becomes a
        // pointer y of 1820.
        world.screenSize({1080, 1920});
        owner = world.CreateObject("Debug")->AddComponent<Owner>();
    }
    // ImGui's y runs down from the top; the pointer's runs up from the bottom.
    Vec2 ToScreen(ImVec2 p) const { return {p.x, world.screenSize().y - p.y}; }
    // Press and release each get a frame of their own, so the interface pass sees the key go down
    // before it sees it come up. On return the edit or step caused by the key has already
    // happened.
    void Key(const char* name) {
        InputFeed::KeyDown(name);
        world.Frame(kDt);
        InputFeed::KeyUp(name);
        world.Frame(kDt);
    }

    World world;
    Owner* owner = nullptr;
    Client::SampleGuiWindow window;
};

}  // namespace

TEST_F(DebugToolsTest, AToggleReturnsItsValueInvertedOnlyInThePassItIsClicked) {
    std::vector<bool> results;
    ImVec2 lo, hi;
    DebugUi::Get().AddWindow(owner, [&] {
        window.OnGui([&] {
            results.push_back(window.Toggle("God mode", true));
            lo = ImGui::GetItemRectMin();
            hi = ImGui::GetItemRectMax();
        });
    });
    world.Frame(kDt);
    world.Frame(kDt);
    // The rectangle is filled in only while the window is drawn, so the centre can be computed no
    // earlier than after the frames above.
    Vec2 button = ToScreen(ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
    InputFeed::PointerMove(button);
    world.Frame(kDt);
    InputFeed::PointerDown(button);
    world.Frame(kDt);
    // Passes up to the press are dropped. What remains is the release pass, where true comes back
    // as false, and the pass after it, where the passed true comes back unchanged.
    results.clear();
    InputFeed::PointerUp();
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(DebugToolsTest, AnIntFieldTakesAnEditedNumberAndKeepsTheOldValueForAnythingElse) {
    int value = 7;
    ImVec2 lo, hi;
    DebugUi::Get().AddWindow(owner, [&] {
        window.OnGui([&] {
            // The returned number is passed in again on the next pass, so a rejected edit shows up
            // as an unchanged value.
            value = window.IntField("coins", value);
            lo = ImGui::GetItemRectMin();
            hi = ImGui::GetItemRectMax();
        });
    });
    world.Frame(kDt);
    world.Frame(kDt);
    Vec2 field = ToScreen(ImVec2(lo.x + 10, (lo.y + hi.y) / 2));
    InputFeed::PointerDown(field);
    world.Frame(kDt);
    InputFeed::PointerUp();
    world.Frame(kDt);
    // The click lands near the left edge of the field. End moves the cursor behind the 7, so that
    // typing 4 makes 74 and not 47.
    Key("End");
    Key("4");
    EXPECT_EQ(value, 74);
    Key("A");  // "74a" is no number
    EXPECT_EQ(value, 74);
    Key("Backspace");
    Key("Minus");  // "74-" neither
    EXPECT_EQ(value, 74);
}

TEST_F(DebugToolsTest, SpaceStepsThroughTheChildrenAndStopsAtTheLast) {
    SceneObject* weapons = world.CreateObject("Weapons");
    // Only child 0 starts active, which gives the pattern "100".
    for (int i = 0; i < 3; ++i) world.CreateObject(std::to_string(i), weapons->transform())->SetActive(i == 0);
    auto* swither = weapons->AddComponent<Client::Debugg::PlayerWeaponSwither>();
    auto on = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i) s += weapons->GetChild(i)->activeSelf() ? '1' : '0';
        return s;
    };
    world.Frame(kDt);
    EXPECT_EQ(on(), "100");
    Key("Space");
    EXPECT_EQ(on(), "010");
    Key("Space");
    EXPECT_EQ(on(), "001");
    Key("Space");
    // The third press finds the last child active: there is no wrap to the first, and the index
    // stays 2.
    EXPECT_EQ(on(), "001");
    EXPECT_EQ(swither->id(), 2);
}
