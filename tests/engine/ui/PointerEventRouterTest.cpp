/*
 * Feeds pointer input into a small interface and checks which objects receive which events. Input
 * is queued through the feed and handed out when the world runs a frame, so several events can
 * fall into one frame. Handler components on the elements record what reaches them, and the tests
 * compare the records afterwards. The cases cover button bindings, click pairing, stacking order,
 * bubbling to ancestors, drags, world-space canvases and presses claimed by debug windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventRouter.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UiTest::UiScene;

namespace {

// Writes down every pointer event it is given.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // The event data is kept by value, so positions and deltas can still be checked after later
    // events have been delivered.
    struct Event {
        std::string kind;
        PointerEventData data;
    };
    std::vector<Event> events;
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.kind);
        return out;
    }
    void OnPointerDown(const PointerEventData& d) override { events.push_back({"down", d}); }
    void OnPointerUp(const PointerEventData& d) override { events.push_back({"up", d}); }
    void OnPointerClick(const PointerEventData& d) override { events.push_back({"click", d}); }
    void OnBeginDrag(const PointerEventData& d) override { events.push_back({"begin", d}); }
    void OnDrag(const PointerEventData& d) override { events.push_back({"drag", d}); }
    void OnEndDrag(const PointerEventData& d) override { events.push_back({"end", d}); }
};

// Handles clicks but neither down nor up, so it shows that a click does not depend on the object
// also handling the press.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// The target of button bindings.
class Lobby : public Component {
public:
    int started = 0;
    std::vector<Transform*> slots;
    void ToNextState() { ++started; }
    void Upgrade(Transform* slot) { slots.push_back(slot); }
};

using Kinds = std::vector<std::string>;

// Every test starts with an empty canvas named "Screen" at the default sort order, and with the
// lobby's methods known to the registry.
struct Router : UiScene {
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        // Button bindings name their method by a string, so the methods have to be registered
        // before a click can call them. SetUp runs for each test, so the same two names are
        // registered once per test.
        auto& reg = TypeRegistry::Instance();
        reg.AddMethod<Lobby>("ToNextState", &Lobby::ToNextState);
        reg.AddMethod<Lobby>("Upgrade", &Lobby::Upgrade);
        canvas = MakeCanvas("Screen");  // 1080x1920 on a 1080x1920 screen: canvas units are pixels
    }
    // Screen point of a canvas point given from the canvas centre.
    static Vec2 At(float x, float y) { return {540 + x, 960 + y}; }
    PointerEventRouter& router() { return PointerEventRouter::Get(); }
};
}  // namespace

TEST_F(Router, AClickOnAButtonCallsItsBoundMethods) {
    Lobby* lobby = world.CreateObject("Lobby")->AddComponent<Lobby>();
    SceneObject* slot = world.CreateObject("Slot");
    RectTransform* rt = MakeElement("Start", canvas->sceneObject(), {0, -300}, {300, 120});
    auto* button = rt->sceneObject()->AddComponent<Button>();
    // A binding holds the target, the method's name and an argument. The argument is null for a
    // method that takes none, while Upgrade receives the slot's transform.
    button->onClick().push_back({lobby, "ToNextState", nullptr});
    button->onClick().push_back({lobby, "Upgrade", slot->transform()});

    // The button is 300x120 around (0, -300), so it spans x from -150 to 150 and y from -360 to
    // -240. This point lies 10 inside both the right and the top edge.
    Click(At(140, -300 + 50));
    EXPECT_EQ(lobby->started, 1);
    EXPECT_EQ(lobby->slots, (std::vector<Transform*>{slot->transform()}));

    Click(At(151, -300));  // just outside
    EXPECT_EQ(lobby->started, 1);

    button->interactable(false);
    Click(At(0, -300));
    EXPECT_EQ(lobby->started, 1) << "a button that is not interactable swallows its clicks";
}

TEST_F(Router, AClickNeedsTheReleaseOverTheSameHandler) {
    auto* a = MakeElement("A", canvas->sceneObject(), {-200, 0}, {100, 100})->sceneObject()->AddComponent<ClickOnly>();
    auto* b = MakeElement("B", canvas->sceneObject(), {200, 0}, {100, 100})->sceneObject()->AddComponent<ClickOnly>();
    Press(At(-200, 0));
    // The pointer goes down over A, which ends at x -150, and comes up over B, which starts at x
    // 150. The summed count shows that neither of them takes the click.
    InputFeed::PointerMove(At(200, 0));
    Release();
    EXPECT_EQ(a->clicks + b->clicks, 0);
    // Down and up in one frame still click: the router goes through the frame's events in order.
    InputFeed::PointerDown(At(200, 0));
    InputFeed::PointerUp();
    // Both events are queued before this single frame. Looking only at the pointer's state at the
    // end of the frame would miss the press.
    world.Frame(UiTest::kDt);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(Router, TheTopmostRaycastTargetIsHit) {
    SceneObject* root = canvas->sceneObject();
    RectTransform* back = MakeElement("Back", root, {0, 0}, {400, 400});
    MakeElement("Child", back->sceneObject(), {-100, 0}, {100, 100});
    MakeElement("Front", root, {100, 0}, {100, 100});
    RectTransform* glass = MakeElement("Glass", root, {0, 100}, {400, 100});
    // The glass still covers y from 50 to 150 in front of Back; only the flag lets the pointer
    // through.
    glass->sceneObject()->GetComponent<Image>()->raycastTarget(false);
    RectTransform* label = MakeElement("Label", root, {0, -100}, {400, 100}, false);
    label->sceneObject()->AddComponent<Text>()->text("texts do not take the pointer by default");
    RectTransform* hidden = MakeElement("Hidden", root, {0, 150}, {400, 50});
    hidden->sceneObject()->SetActive(false);
    // The second argument is the sort order. Popup at 5 is above Screen, and Lower at -1 is below
    // it.
    Canvas* popup = MakeCanvas("Popup", 5);
    MakeElement("Dialog", popup->sceneObject(), {150, 150}, {50, 50});
    Canvas* lower = MakeCanvas("Lower", -1);
    // Covers the whole screen, so a point that misses everything on the upper canvases still hits
    // something.
    MakeElement("Cover", lower->sceneObject(), {0, 0}, {1080, 1920});

    struct Case {
        Vec2 at;
        const char* hit;
    };
    const Case cases[] = {
        {At(-100, 0), "Screen/Back/Child"},  // a child is over its parent
        {At(100, 0), "Screen/Front"},        // a later sibling is over an earlier one's whole tree
        {At(0, 0), "Screen/Back"},
        {At(0, 100), "Screen/Back"},         // not a raycast target: see through
        {At(0, -100), "Screen/Back"},        // a text label
        {At(150, 150), "Popup/Dialog"},      // a higher sort order is on top
        {At(-150, 160), "Screen/Back"},      // an inactive element is not hit
        {At(400, 800), "Lower/Cover"},       // lower canvases still take what the others leave
    };
    for (const Case& c : cases) {
        SceneObject* hit = router().Raycast(c.at);
        // A null hit is turned into the text "nothing", so a miss shows up as a failed comparison
        // instead of a crash.
        EXPECT_EQ(hit ? hit->path() : "nothing", c.hit) << c.at.x << ", " << c.at.y;
    }
    // At -2 the popup falls below Lower as well. Back spans 200 to each side of the centre, so it
    // is now the topmost target at (150, 150).
    popup->sortOrder(-2);
    EXPECT_EQ(router().Raycast(At(150, 150))->path(), "Screen/Back") << "sort order, not creation, decides";
}

TEST_F(Router, EventsGoToTheNearestAncestorWithAHandler) {
    RectTransform* panel = MakeElement("Panel", canvas->sceneObject(), {0, 0}, {400, 400});
    auto* log = panel->sceneObject()->AddComponent<PointerLog>();
    auto* inner = MakeElement("Inner", panel->sceneObject(), {0, 0}, {100, 100});
    MakeElement("Icon", inner->sceneObject(), {0, 0}, {50, 50});
    // The point is inside Icon, which reaches 25 from the centre. Neither Icon nor Inner has a
    // handler, so the events climb two levels to Panel, and the click counts because press and
    // release both resolve to it.
    Click(At(10, 10));
    EXPECT_EQ(log->kinds(), (Kinds{"down", "up", "click"}));
}

TEST_F(Router, ADragDeliversBeginDragsAndEndWithDeltasThatAddUpAndNoClick) {
    RectTransform* area = MakeElement("Area", canvas->sceneObject(), {0, 0}, {1080, 1920});
    auto* log = area->sceneObject()->AddComponent<PointerLog>();
    const Vec2 start = At(0, 0);
    Press(start);
    // These 6 pixels are not lost: the first drag later reports 15 from the press, not 9 from
    // here.
    InputFeed::PointerMove(start + Vec2{6, 0});  // below the 10-pixel threshold: nothing yet
    world.Frame(UiTest::kDt);
    InputFeed::PointerMove(start + Vec2{15, 0});  // past it: begin, and the first drag
    InputFeed::PointerMove(start + Vec2{30, 10});  // two moves in one frame: two drags
    world.Frame(UiTest::kDt);
    InputFeed::PointerMove(start + Vec2{20, 40});
    world.Frame(UiTest::kDt);
    Release();
    // Up is delivered before end, and no click follows once a drag has begun.
    EXPECT_EQ(log->kinds(), (Kinds{"down", "begin", "drag", "drag", "drag", "up", "end"}));
    std::vector<Vec2> deltas;
    Vec2 sum;
    for (auto& e : log->events) {
        // The press position stays fixed through the whole gesture, while the position and the
        // delta move on.
        EXPECT_EQ(e.data.pressPosition, start) << e.kind;
        EXPECT_EQ(e.data.pressEventCamera, nullptr) << "a screen-space canvas has no camera";
        if (e.kind == "drag") {
            deltas.push_back(e.data.delta);
            sum += e.data.delta;
        }
    }
    // Event 0 is the press, so index 1 is the begin. It and the first drag carry the same delta,
    // which is why only the drags are summed.
    EXPECT_EQ(log->events[1].data.delta, Vec2(15, 0)) << "begin: the movement since the press";
    EXPECT_EQ(deltas, (std::vector<Vec2>{{15, 0}, {15, 10}, {-10, 30}}));
    EXPECT_EQ(sum, Vec2(20, 40)) << "the drags add up to the whole movement";
    EXPECT_EQ(log->events.back().data.position, start + Vec2(20, 40));
    // The release happens where the last move ended, so there is no movement left to report.
    EXPECT_EQ(log->events.back().data.delta, Vec2(0, 0));
}

TEST_F(Router, AWorldSpaceCanvasIsHitThroughItsCamera) {
    SceneObject* camObject = world.CreateObject("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    // The canvas is given no camera explicitly; the one marked main is expected to arrive as the
    // press camera.
    cam->isMain(true);
    SceneObject* board = world.CreateObject("Board");
    board->transform()->position({0, 0, 10});
    // At this scale 100 canvas units are one metre, so the target is 1 m wide and reaches 0.5 m
    // from the centre.
    board->transform()->localScale({0.01f, 0.01f, 0.01f});
    auto* boardCanvas = board->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    boardCanvas->rectTransform()->sizeDelta({400, 400});
    auto* log = MakeElement("Target", board, {0, 0}, {100, 100})->sceneObject()->AddComponent<PointerLog>();
    // Turns off the fixture's screen canvas, so that the world-space one is the only canvas in
    // play.
    canvas->sceneObject()->SetActive(false);

    Click({540, 960});  // the screen centre looks at the target
    ASSERT_EQ(log->kinds(), (Kinds{"down", "up", "click"}));
    EXPECT_EQ(log->events[0].data.pressEventCamera, cam);
    // At 10 m the half height of the view is about 5.77 m over 960 pixels, so 200 pixels are about
    // 1.2 m.
    Click({540 + 200, 960});  // 1.2 m beside the 1 m target at 10 m (60 degree view): a miss
    EXPECT_EQ(log->events.size(), 3u);
}

TEST_F(Router, APressOnADebugWindowReachesNoInterfaceElementAndIsNotTheGames) {
    auto* log = MakeElement("Slot", canvas->sceneObject(), {0, 0}, {400, 400})->sceneObject()->AddComponent<PointerLog>();
    Input& input = Input::Get();
    // A debug window over the left half of the slot.
    input.debugAreas({{At(-300, -300), At(0, 300)}});
    Press(At(-100, 0));
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.debugPointerHeld());
    // Where the press began decides who owns it until the release, so the slot gets nothing even
    // though the pointer now lies over its free half.
    InputFeed::PointerMove(At(100, 0));  // dragged off the window: still the debug interface's press
    world.Frame(UiTest::kDt);
    Release();
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    EXPECT_EQ(log->kinds(), Kinds{});

    // The debug window is still registered here; only the starting point of the press differs.
    Press(At(100, 0));  // beside the window
    EXPECT_TRUE(input.pointerHeld());
    Release();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_EQ(log->kinds(), (Kinds{"down", "up", "click"}));
}
