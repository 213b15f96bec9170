/*
 * Steps a World frame by frame and checks what the input system reports. Events go into a queue
 * through InputFeed, world.Frame applies them, and the tests then read held, pressed and released
 * state from the shared Input object. Nothing queued shows before the next Frame, so each check
 * has to sit after the Frame whose result it describes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputTypes.h"

using namespace Engine;

namespace {
constexpr float kDt = 1.0f / 60;

// The trace label tells failures apart, since the calls share the same three check lines.
void ExpectPointer(const Input& in, bool held, bool pressed, bool released, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(in.pointerHeld(), held);
    EXPECT_EQ(in.pointerPressedThisFrame(), pressed);
    EXPECT_EQ(in.pointerReleasedThisFrame(), released);
}
}  // namespace

TEST(Input, PointerFlagsHoldForExactlyTheFrameOfTheEvent) {
    World world;
    Input& in = Input::Get();
    InputFeed::PointerDown({100, 50});
    ExpectPointer(in, false, false, false, "queued, not yet applied");
    world.Frame(kDt);
    ExpectPointer(in, true, true, false, "frame of the press");
    EXPECT_EQ(in.pointerPosition(), Vec2(100, 50));
    world.Frame(kDt);
    ExpectPointer(in, true, false, false, "held");
    // The move and the release land in the same frame, so the release frame must already show the
    // moved position.
    InputFeed::PointerMove({120, 40});
    InputFeed::PointerUp();
    world.Frame(kDt);
    ExpectPointer(in, false, false, true, "frame of the release");
    EXPECT_EQ(in.pointerPosition(), Vec2(120, 40)) << "the position stays where the pointer was released";
    world.Frame(kDt);
    ExpectPointer(in, false, false, false, "after");
}

TEST(Input, ATapWithinOneFrameCountsAsHeldForThatFrame) {
    World world;
    InputFeed::PointerDown({10, 10});
    InputFeed::PointerUp();
    // By the end of this frame the release has been applied too, yet held still reads true. Code
    // that polls pointerHeld once a frame therefore sees the tap.
    world.Frame(kDt);
    ExpectPointer(Input::Get(), true, true, true, "tap frame");
    world.Frame(kDt);
    ExpectPointer(Input::Get(), false, false, false, "next frame");
}

TEST(Input, EventsQueuedBetweenFramesApplyInOrderAndRedundantOnesAreDropped) {
    World world;
    InputFeed::PointerUp();              // not held: dropped
    InputFeed::PointerMove({1, 1});
    InputFeed::PointerDown({2, 2});
    InputFeed::PointerDown({3, 3});      // already held: a move
    InputFeed::KeyDown("Space");
    InputFeed::KeyDown("Space");         // repeat: dropped
    InputFeed::PointerMove({4, 4});
    world.Frame(kDt);
    const auto& ev = Input::Get().frameEvents();
    std::vector<InputEventType> types;
    for (auto& e : ev) types.push_back(e.type);
    // Seven calls leave five events: the first PointerUp and the second Space vanish, and the
    // PointerDown at 3,3 comes out as a PointerMove.
    EXPECT_EQ(types, (std::vector<InputEventType>{InputEventType::PointerMove, InputEventType::PointerDown,
                                                  InputEventType::PointerMove, InputEventType::KeyDown,
                                                  InputEventType::PointerMove}));
    EXPECT_EQ(Input::Get().pointerPosition(), Vec2(4, 4));
    world.Frame(kDt);
    EXPECT_TRUE(Input::Get().frameEvents().empty()) << "events belong to one frame";
    // PointerUp takes no position, so the event must get 4,4 from the last move, across the empty
    // frame between them.
    InputFeed::PointerUp();
    world.Frame(kDt);
    ASSERT_EQ(Input::Get().frameEvents().size(), 1u);
    EXPECT_EQ(Input::Get().frameEvents()[0].position, Vec2(4, 4)) << "a release carries where it happened";
}

TEST(Input, KeysArePressedHeldAndReleasedByName) {
    World world;
    Input& in = Input::Get();
    InputFeed::KeyDown("F3");
    world.Frame(kDt);
    EXPECT_TRUE(in.keyPressedThisFrame("F3"));
    EXPECT_TRUE(in.keyHeld("F3"));
    EXPECT_FALSE(in.keyHeld("F2"));
    EXPECT_FALSE(in.keyHeld("f3")) << "names are case-sensitive";
    world.Frame(kDt);
    EXPECT_FALSE(in.keyPressedThisFrame("F3"));
    EXPECT_TRUE(in.keyHeld("F3"));
    InputFeed::KeyUp("F3");
    world.Frame(kDt);
    EXPECT_TRUE(in.keyReleasedThisFrame("F3"));
    EXPECT_FALSE(in.keyHeld("F3"));
    world.Frame(kDt);
    EXPECT_FALSE(in.keyReleasedThisFrame("F3"));
}

TEST(Input, ADriverFeedsTheFrameItIsPolledIn) {
    struct Driver : InputDriver {
        void Poll(World& w) override {
            // Poll runs inside world.Frame before queued events are applied. The key queued in the
            // second frame is therefore already pressed when that Frame returns, with no frame of
            // delay.
            if (w.frameCount() == 2) InputFeed::KeyDown("A");
        }
    };
    World world;
    Input::Get().AddDriver(std::make_unique<Driver>());
    world.Frame(kDt);
    EXPECT_FALSE(Input::Get().keyHeld("A"));
    world.Frame(kDt);
    EXPECT_TRUE(Input::Get().keyPressedThisFrame("A"));
}

TEST(InputTypes, KeyNames) {
    struct Case {
        const char* name;
        bool known;
    };
    // Function keys run from F1 to F12 without leading zeros, while a bare "F" counts as the
    // letter key. Names match by exact case, so "a" and "space" fail.
    for (Case c : {Case{"A", true}, {"Z", true}, {"0", true}, {"F1", true}, {"F12", true}, {"Space", true},
                   {"LeftShift", true}, {"Slash", true}, {"a", false}, {"F0", false}, {"F13", false},
                   {"F01", false}, {"F", true}, {"", false}, {"space", false}, {"Mouse0", false}})
        EXPECT_EQ(IsKeyName(c.name), c.known) << c.name;
}
