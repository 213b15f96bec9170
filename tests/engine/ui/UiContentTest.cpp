/*
 * Builds a small interface from JSON text and checks that what the content describes works once it
 * is attached to a world. The fixture registers two test components, Lobby and DragSum, whose
 * counters show which handler an input reached. Screen() supplies the shared layout, Load() moves
 * the built objects into the world, and taps or a scripted input driver then run through world
 * frames. Two further tests attach nothing: they read the ContentError that a faulty document
 * raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UiTest::UiScene;

namespace {
// Target of the button's two bindings. Each method leaves its own trace, so a test can tell which
// binding ran and how often.
class Lobby : public Component {
public:
    int started = 0;
    std::vector<std::string> upgraded;
    void ToNextState() { ++started; }
    // Records "none" for a null slot, so a binding that lost its argument shows up in the
    // comparison with {"Slot2"}.
    void Upgrade(Transform* slot) { upgraded.push_back(slot ? slot->sceneObject()->name() : "none"); }
};

class DragSum : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                public IPointerClickHandler {
public:
    int begins = 0, drags = 0, ends = 0, clicks = 0;
    Vec2 sum;
    void OnBeginDrag(const PointerEventData&) override { ++begins; }
    void OnDrag(const PointerEventData& d) override {
        ++drags;
        // Adds up the per-event deltas, so the total must equal the whole drag however it is split
        // over frames.
        sum += d.delta;
    }
    void OnEndDrag(const PointerEventData&) override { ++ends; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// A lobby screen with a start button bound to Lobby.ToNextState and Lobby.Upgrade(slot), under a
// full-screen drag area. `method` names the second binding's method.
std::string Screen(const std::string& method = "Upgrade") {
    // The raw string is closed and reopened around `method`, which lands unescaped between JSON
    // quotes, so it must hold no quote or backslash. Tests rely on the order here: Screen is
    // object 2, StartButton its child 1 and Button that child's component 2.
    return R"({"objects": [
      {"id": "lobby", "name": "Lobby", "components": [{"type": "TestLobby"}]},
      {"id": "slot", "name": "Slot2"},
      {"name": "Screen", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": "Width"}],
       "children": [
        {"name": "Area", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0]},
          {"type": "TestDragSum"}]},
        {"name": "StartButton", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 120]},
          {"type": "Image", "sprite": "sprites/ui/start.png", "imageType": "Filled", "fillMethod": "Radial360",
           "fillOrigin": 3, "fillAmount": 0.5, "color": [1, 0.5, 0, 1]},
          {"type": "Button", "onClick": [
            {"target": {"ref": "lobby", "component": "TestLobby"}, "method": "ToNextState"},
            {"target": {"ref": "lobby", "component": "TestLobby"}, "method": ")" + method + R"(", "argument": {"ref": "slot"}}]}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "START", "fontSize": 48, "alignment": "MiddleCenter"}]}]}]}]})";
}

struct UiContent : UiScene {
    void SetUp() override {
        // The base step registers the interface types and sets a 1080 by 1920 screen, equal to the
        // canvas's reference resolution, so lengths in the content and on the screen have the same
        // scale.
        UiScene::SetUp();
        auto& reg = TypeRegistry::Instance();
        reg.AddComponent<Lobby>("TestLobby");
        reg.AddMethod<Lobby>("ToNextState", &Lobby::ToNextState);
        reg.AddMethod<Lobby>("Upgrade", &Lobby::Upgrade);
        reg.AddComponent<DragSum>("TestDragSum");
    }
    void Load(const std::string& text) {
        for (auto& root : Content::BuildFromText(text, "test.json")) world.Attach(std::move(root));
    }
    // Valid only after Load(Screen()), since the object must exist for Find's result to be used.
    Lobby* lobby() { return world.Find("Lobby")->GetComponent<Lobby>(); }
    DragSum* area() { return world.Find("Screen/Area")->GetComponent<DragSum>(); }
};
}  // namespace

TEST_F(UiContent, AButtonLoadedFromContentCallsItsBoundMethodsWithTheirArgument) {
    Load(Screen());
    auto* image = world.Find("Screen/StartButton")->GetComponent<Image>();
    EXPECT_EQ(image->sprite(), "sprites/ui/start.png");
    EXPECT_EQ(image->fillMethod(), ImageFillMethod::Radial360);
    EXPECT_EQ(world.Find("Screen/StartButton/Label")->GetComponent<Text>()->fontSize(), 48);
    // The button's centre lies 300 below the screen's centre, with y growing upwards: 960 - 300 =
    // 660. It is 120 high, so it covers y from 600 to 720.
    Click({540, 960 - 300});
    EXPECT_EQ(lobby()->started, 1);
    EXPECT_EQ(lobby()->upgraded, (std::vector<std::string>{"Slot2"}));
    EXPECT_EQ(area()->clicks, 0) << "the button is over the area";
}

TEST_F(UiContent, ABindingToAMissingMethodFailsTheLoad) {
    try {
        Content::BuildFromText(Screen("UpgradeAll"), "test.json");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "test.json");
        // Indices count from 0: object 2 is Screen, child 1 StartButton, component 2 the Button.
        // The binding's own index, 1, appears in the expected text instead.
        EXPECT_EQ(e.pointer(), "/objects/2/children/1/components/2");
        EXPECT_NE(e.expected().find("onClick[1]"), std::string::npos) << e.what();
        EXPECT_NE(e.expected().find("\"UpgradeAll\""), std::string::npos) << e.what();
    }
}

TEST_F(UiContent, BadInterfaceFieldsFailTheLoad) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // `expected` is a part of the message, not the whole. A fillOrigin of 2 is refused for
    // Horizontal although Screen() loads 3 with Radial360, so the allowed range depends on the
    // fill method.
    const Case cases[] = {
        {R"({"type": "Image", "fillAmount": 1.5})", "a fill amount from 0 to 1"},
        {R"({"type": "Image", "fillMethod": "Horizontal", "fillOrigin": 2})", "fillOrigin 2"},
        {R"({"type": "Image", "fillMethod": "Spiral"})", "Spiral"},
        {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "a reference resolution above 0"},
        {R"({"type": "Text", "fontSize": 0})", "a font size above 0"},
        {R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 1})", "a far plane beyond the near plane"},
        {R"({"type": "Button", "onClick": [{"method": "ToNextState"}]})", "a target component"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        try {
            Content::BuildFromText(text, "bad.json");
            // ADD_FAILURE keeps the loop going, where FAIL would return and leave the remaining
            // cases unchecked.
            ADD_FAILURE() << "loaded " << c.component;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.component << "\n  gave: " << e.what();
        }
    }
}

TEST_F(UiContent, AnInputScriptClicksAndDragsThroughTheRealHitTest) {
    Load(Screen());
    // Input owns the driver from here; the plain pointer stays for parsing and for reading its
    // error at the end.
    auto* script = Input::Get().AddDriver(std::make_unique<InputScript>());
    ASSERT_TRUE(script->Parse(R"([
        {"frame": 1, "click": "Screen/StartButton"},
        {"frame": 3, "click": "Screen/StartButton/Label"},
        {"frame": 5, "drag": [-300, 40], "frames": 6, "from": "Screen/Area"},
        {"frame": 20, "click": [540, 1500]},
        {"frame": 30, "click": "Screen/Missing"}])"))
        << script->error();
    Log::StartCapture();
    Log::Echo(false);
    // 60 is only an upper bound: the entry that cannot find its object makes the world ask to
    // quit, which ends the loop early.
    for (int i = 0; i < 60 && !world.quitRequested(); ++i) world.Frame(UiTest::kDt);
    Log::Echo(true);
    Log::StopCapture();
    EXPECT_EQ(lobby()->started, 2) << "the label has no handler: its click goes to the button above it";
    EXPECT_EQ(area()->begins, 1);
    EXPECT_EQ(area()->ends, 1);
    // One event for each of the drag's 6 frames, together moving by (-300, 40).
    EXPECT_EQ(area()->drags, 6);
    EXPECT_NEAR(area()->sum.x, -300, 1e-3f);
    EXPECT_NEAR(area()->sum.y, 40, 1e-3f);
    EXPECT_EQ(area()->clicks, 1) << "the drag gave no click; the tap on the area did";
    ASSERT_TRUE(script->failed());
    // Entries count from 0, so the click on Screen/Missing is entry 4.
    EXPECT_NE(script->error().find("entry 4"), std::string::npos) << script->error();
    // Frames 0 to 30 ran: the entry for frame 30 fails in the 31st frame and the loop stops there.
    EXPECT_EQ(world.frameCount(), 31u);
}
