/*
 * Runs whole world frames with no renderer set up and checks how ImGui windows registered with
 * DebugUi share the frame and the pointer with the game. A test registers callbacks under an owner
 * component and steps the world; the callbacks run inside world.Frame and report through captured
 * locals. Input is fed between frames and seen in the next one, so a frame follows a press before
 * its effect is checked. Since callbacks hold references to test locals, no frame may run after a
 * test body returns.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

using namespace Engine;

namespace {
constexpr float kDt = 1.0f / 60;

class Owner : public Component {};

struct DebugPass : ::testing::Test {
    World world;
    Owner* owner = nullptr;
    void SetUp() override {
        // Set before the first frame: ImGui's display size has to match it, and ToScreen flips y
        // with it.
        world.screenSize({1080, 1920});
        owner = world.CreateObject("Debug")->AddComponent<Owner>();
    }
    // ImGui's y runs down from the top; the pointer's runs up from the bottom.
    Vec2 ToScreen(ImVec2 p) const { return {p.x, world.screenSize().y - p.y}; }
};
}  // namespace

TEST_F(DebugPass, RegisteredWindowsAreBuiltInEveryFrameHeadless) {
    int calls = 0;
    ImVec2 display;
    DebugUi::Get().AddWindow(owner, [&] {
        ++calls;
        display = ImGui::GetIO().DisplaySize;
        ImGui::Begin("Cheats");
        ImGui::Text("coins %d", 10 * calls);
        ImGui::End();
    });
    for (int i = 0; i < 3; ++i) world.Frame(kDt);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(DebugUi::Get().passCount(), 3u);
    EXPECT_EQ(display.x, 1080);
    EXPECT_EQ(display.y, 1920);
    // With no current context the ImGui calls below would fail, so this shows that MakeCurrent
    // brings DebugUi's own context back.
    ImGui::SetCurrentContext(nullptr);
    DebugUi::Get().MakeCurrent();
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0) << "the pass produced something to draw";
}

TEST_F(DebugPass, ThePointerFromInputPressesDebugButtons) {
    int clicked = 0;
    ImVec2 lo, hi;
    DebugUi::Get().AddWindow(owner, [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::Begin("Swap");
        // ImGui reports a button click on release, so the count stays 0 while the pointer is down.
        if (ImGui::Button("Close", ImVec2(200, 60))) ++clicked;
        // The item rectangle belongs to the last item submitted, so it is read right after the
        // button.
        lo = ImGui::GetItemRectMin();
        hi = ImGui::GetItemRectMax();
        ImGui::End();
    });
    world.Frame(kDt);
    world.Frame(kDt);  // a new window fits itself to its contents in its first frame
    // The button's centre with y flipped: 150 down from the top would become 1920 - 150 = 1770.
    Vec2 target = ToScreen(ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
    InputFeed::PointerMove(target);
    world.Frame(kDt);
    InputFeed::PointerDown(target);
    world.Frame(kDt);
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(DebugUi::Get().wantsPointer()) << "held over the debug window";
    EXPECT_FALSE(Input::Get().pointerHeld()) << "the press is the debug window's, not the game's";
    InputFeed::PointerUp();
    world.Frame(kDt);
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(Input::Get().pointerReleasedThisFrame());
    world.Frame(kDt);
    EXPECT_EQ(clicked, 1);
    // Beside the window the pointer is the game's again, a touch that jumps there included.
    InputFeed::PointerDown(ToScreen(ImVec2(hi.x + 400, hi.y + 400)));
    world.Frame(kDt);
    EXPECT_TRUE(Input::Get().pointerHeld());
    InputFeed::PointerUp();
    world.Frame(kDt);
}

TEST_F(DebugPass, APressOnAWindowThatTakesNoInputIsTheGames) {
    DebugUi::Get().AddWindow(owner, [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Figures", nullptr, ImGuiWindowFlags_NoInputs);
        ImGui::Text("frame 16.7 ms");
        ImGui::End();
    });
    world.Frame(kDt);
    // ImGui's (250, 200) lies inside the window, which spans 100 to 400 across and 100 to 300
    // down, yet the press has to reach the game.
    InputFeed::PointerDown(ToScreen(ImVec2(250, 200)));
    world.Frame(kDt);
    EXPECT_TRUE(Input::Get().pointerHeld());
    InputFeed::PointerUp();
    world.Frame(kDt);
}

TEST_F(DebugPass, KeysTypeIntoTextFields) {
    char text[16] = "";
    ImVec2 lo, hi;
    DebugUi::Get().AddWindow(owner, [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("Fields");
        ImGui::InputText("coins", text, sizeof text);
        lo = ImGui::GetItemRectMin();
        hi = ImGui::GetItemRectMax();
        ImGui::End();
    });
    world.Frame(kDt);
    world.Frame(kDt);
    // Ten pixels in from the left hits the text box itself, as ImGui puts the label to its right.
    Vec2 field = ToScreen(ImVec2(lo.x + 10, (lo.y + hi.y) / 2));
    InputFeed::PointerDown(field);
    world.Frame(kDt);
    InputFeed::PointerUp();
    world.Frame(kDt);
    // Down and up get a frame apiece, so the keys arrive one after another. "Period" is a key name
    // that has to yield the character '.'.
    for (const char* key : {"4", "2", "Period", "5"}) {
        InputFeed::KeyDown(key);
        world.Frame(kDt);
        InputFeed::KeyUp(key);
        world.Frame(kDt);
    }
    EXPECT_STREQ(text, "42.5");
    InputFeed::KeyDown("Backspace");
    world.Frame(kDt);
    InputFeed::KeyUp("Backspace");
    world.Frame(kDt);
    EXPECT_STREQ(text, "42.");
}

TEST_F(DebugPass, AWindowRunsWhileItsOwnerIsActiveAndGoesWithIt) {
    int a = 0, b = 0;
    DebugUi& ui = DebugUi::Get();
    ui.AddWindow(owner, [&] { ++a; });
    auto id = ui.AddWindow(owner, [&] { ++b; });
    world.Frame(kDt);
    // Only frames 1 and 3 find the owner active, so a reaches 2; b's window is removed before
    // frame 3, so b stays at 1.
    owner->sceneObject()->SetActive(false);
    world.Frame(kDt);
    owner->sceneObject()->SetActive(true);
    ui.RemoveWindow(id);
    world.Frame(kDt);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // Destroy does not stop the window at once: the next frame still builds it, taking a from 2 to
    // 3, and the one after does not.
    world.Destroy(owner->sceneObject());
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(a, 3) << "not after its owner is destroyed";
}

TEST_F(DebugPass, AFaultyWindowIsCleanedUpAndThePassGoesOn) {
    int good = 0;
    DebugUi& ui = DebugUi::Get();
    // Begin without End leaves ImGui's window stack unbalanced, which has to be undone for the
    // other windows and the next frame to work.
    ui.AddWindow(owner, [] { ImGui::Begin("Left open"); });
    ui.AddWindow(owner, [] {
        ImGui::Begin("Throws");
        throw std::runtime_error("no player");
    });
    ui.AddWindow(owner, [&] {
        ImGui::Begin("Fine");
        ++good;
        ImGui::End();
    });
    Log::StartCapture();
    Log::Echo(false);
    for (int i = 0; i < 3; ++i) world.Frame(kDt);
    Log::Echo(true);
    Log::StopCapture();
    EXPECT_EQ(good, 3);
    EXPECT_EQ(ui.passCount(), 3u);
    EXPECT_TRUE(Log::Contains("no player", LogLevel::Error));
}
