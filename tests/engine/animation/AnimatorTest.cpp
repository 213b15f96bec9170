// The animator's state machine: bool conditions, triggers consumed by the transition that tests
// them, any-state transitions, exit times, Play, and the clip of the current state.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

using namespace Engine;
using AnimTest::EventLog;
using Param = AnimatorController::Parameter;
using Type = AnimatorParameterType;

namespace {

// An empty from stands for any state, and an exitTime of 0 adds no wait. For example, Go("Shot",
// "Idle", {}, 1.0f) has no condition and fires once Shot has played one whole pass.
AnimatorController::Transition Go(std::string from, std::string to,
                                  std::vector<AnimatorController::Condition> conditions, float exitTime = 0) {
    AnimatorController::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    return t;
}

// Idle <-> Walk on "walk"; Idle -> Shot on the trigger "shot", back after one pass of its clip;
// any state -> Die while "die" is true.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimTest::RegisterTestTypes();
        // At 0.5 s, a frame of 0.1 s moves the normalized time by 0.2. The clip's one event, at
        // time 0, therefore counts how often Shot is entered.
        shotClip.length = 0.5f;
        shotClip.events = {{0.0f, "OnHit"}};
        c.parameters = {Param{"walk", Type::Bool, false}, Param{"die", Type::Bool, false},
                        Param{"shot", Type::Trigger, false}};
        // Idle comes first and defaultState is left unset, which makes Idle the state the animator
        // starts in. Shot is the only state with a clip; the others are timed as if they lasted
        // one second.
        c.states = {{"Idle", nullptr, 1, true}, {"Walk", nullptr, 1, true}, {"Shot", &shotClip, 1, false},
                    {"Die", nullptr, 1, false}};
        // The any-state transition to Die is listed last on purpose, so that a win over Idle ->
        // Walk can't come from list order. The "shot" condition gives no value to test for, since
        // a trigger can only be tested for being set.
        c.transitions = {Go("Idle", "Walk", {{"walk", true}}), Go("Walk", "Idle", {{"walk", false}}),
                         Go("Idle", "Shot", {{"shot"}}), Go("Shot", "Idle", {}, 1.0f), Go("", "Die", {{"die", true}})};
        // Link returns an empty string on success. A fatal failure here ends SetUp and keeps the
        // test body from running on a broken controller.
        ASSERT_EQ(c.Link(), "");
        obj = world.CreateObject("Hand");
        log = obj->AddComponent<EventLog>();
        anim = obj->AddComponent<Animator>();
        anim->controller(&c);
    }

    World world;
    AnimationClip shotClip;
    AnimatorController c;
    SceneObject* obj = nullptr;
    EventLog* log = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("walk"));
    c.defaultState = "Walk";
    ASSERT_EQ(c.Link(), "");
    // Handing the linked controller over again puts the animator in the new default state at once,
    // with no frame run in between.
    anim->controller(&c);
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, BoolConditionsDriveTransitionsBothWays) {
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("walk", true);
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // A second frame with walk still true: the only way out of Walk tests for false, so the state
    // has to hold.
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->SetBool("walk", false);  // the Walk -> Idle transition tests for false
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    anim->SetTrigger("shot");
    // A pending trigger reads as true through GetBool until a transition uses it up. The same call
    // after the frame shows that entering Shot cleared it.
    EXPECT_TRUE(anim->GetBool("shot"));
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Shot");
    EXPECT_FALSE(anim->GetBool("shot"));
    EXPECT_EQ(log->calls.size(), 1u);  // the Shot clip's start event
    // Back to Idle after one pass of the 0.5 s clip, and it stays there: the trigger is spent.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // Still one call: going back to Idle fires nothing, and Shot was not entered a second time
    // during the ten frames.
    EXPECT_EQ(log->calls.size(), 1u);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTestsItOrItIsReset) {
    anim->SetBool("walk", true);
    world.Frame(0.1f);
    anim->SetTrigger("shot");  // Walk has no transition on "shot"
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // Testing is what consumes a trigger, not the passing of frames, so it is still set after a
    // frame spent in Walk.
    EXPECT_TRUE(anim->GetBool("shot"));
    anim->SetBool("walk", false);
    world.Frame(0.1f);  // Walk -> Idle
    world.Frame(0.1f);  // Idle -> Shot with the waiting trigger
    EXPECT_EQ(anim->currentStateName(), "Shot");

    // One second is more than enough for the 0.5 s clip to finish and the exit time to lead back
    // to Idle, where the next trigger would be tested.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    anim->SetTrigger("shot");
    // Reset before a frame runs, so no transition gets to see the trigger and Idle stays current.
    anim->ResetTrigger("shot");
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayThatFar) {
    // Play enters Shot directly, without a trigger, so that only the exit time decides when the
    // state is left.
    anim->Play("Shot");
    world.Frame(0.2f);
    world.Frame(0.2f);
    EXPECT_EQ(anim->currentStateName(), "Shot");
    // Two frames of 0.2 s in a 0.5 s clip give 0.4 / 0.5 = 0.8, still short of the exit time of 1.
    EXPECT_NEAR(anim->normalizedTime(), 0.8f, 1e-5f);
    world.Frame(0.2f);  // reaches the end of the clip (clamped at 1)
    EXPECT_EQ(anim->currentStateName(), "Shot");
    // Transitions are tested before the state advances. This frame tested 0.8, then moved on to
    // 0.6 / 0.5 = 1.2, clamped to 1, so only the next frame finds the exit time reached.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
    world.Frame(0.2f);  // the exit time now holds
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TheFastestSpeedOverATinyLoopingClipCountsLoopsUpToTheIntLimit) {
    // 1000 x 1/60 s over a clip of 1 ns is some 1.7e10 passes in one frame: more than an int holds.
    AnimationClip tiny;
    tiny.length = 1e-9f;
    c.states[0].clip = &tiny;
    c.states[0].speed = AnimatorController::State::kMaxSpeed;
    anim->Play("Idle");
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 2147483648.0f);  // the int limit, as a float
}

TEST_F(AnimatorTest, AnyStateTransitionWinsAndDoesNotRestartItsOwnTarget) {
    anim->SetBool("walk", true);
    // Both Idle -> Walk and any state -> Die now hold in the same frame. Only one of them may
    // fire, and the any-state one has to come first.
    anim->SetBool("die", true);
    world.Frame(0.25f);
    EXPECT_EQ(anim->currentStateName(), "Die");
    world.Frame(0.25f);
    world.Frame(0.25f);
    EXPECT_EQ(anim->currentStateName(), "Die");
    // The frame that enters a state also advances it, so three frames of 0.25 s give 0.75. Die
    // being entered anew each frame while "die" stays true would leave 0.25 here.
    EXPECT_NEAR(anim->normalizedTime(), 0.75f, 1e-5f);  // a one-second state without a clip
}

TEST_F(AnimatorTest, AtMostOneTransitionPerFrame) {
    // Walk -> Shot has no condition, yet the frame that enters Walk stays in it.
    c.transitions.push_back(Go("Walk", "Shot", {}));
    // The transition list changed, so the controller is linked again before the next frame uses
    // it.
    ASSERT_EQ(c.Link(), "");
    anim->SetBool("walk", true);
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Shot");
}

TEST_F(AnimatorTest, PlayEntersAStateFromItsStart) {
    anim->Play("Shot");
    world.Frame(0.1f);
    world.Frame(0.1f);
    anim->Play("Shot");
    world.Frame(0.1f);
    EXPECT_EQ(log->calls.size(), 2u);  // the start event again
    // The second Play sets the time back to 0, and one frame of 0.1 s brings it to 0.2. Without
    // the restart three frames would have given 0.6.
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    Log::StartCapture();
    Log::Echo(false);
    anim->SetBool("run", true);
    // Setting an unknown parameter does not create it; it goes on reading as false.
    EXPECT_FALSE(anim->GetBool("run"));
    anim->Play("Fly");
    Log::Echo(true);
    EXPECT_TRUE(Log::Contains("\"run\"", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("\"Fly\"", LogLevel::Warning));
    Log::StopCapture();
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, KeepsStateAndParametersWhileInactive) {
    anim->SetBool("walk", true);
    world.Frame(0.1f);
    obj->SetActive(false);
    // The parameter is stored although the object is inactive. The transition it allows waits for
    // the first frame after reactivation.
    anim->SetBool("walk", false);
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");  // not advanced while inactive
    obj->SetActive(true);
    world.Frame(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnimatorDestroyedWithItsObjectLeavesTheStepAlone) {
    world.Destroy(obj);
    world.Frame(0.1f);
    world.Frame(0.1f);
    // The animator must have left the animation system's list along with its object, or the frames
    // after Destroy would still step it.
    EXPECT_EQ(world.System<AnimationWorld>().animatedCount(), 0u);
}

TEST(AnimatorControllerLink, ReportsNamesThatAreNotDefined) {
    // Each case breaks one thing in a controller that has just the state "A" and the trigger "go".
    // The expected text is only a part of the message, so its wording around the name may change.
    struct Case {
        const char* what;
        AnimatorController::Transition t;
        const char* expected;
    };
    const Case cases[] = {
        {"missing to", Go("A", "Run", {}), "no state \"Run\""},
        {"missing from", Go("Jump", "A", {}), "no state \"Jump\""},
        {"missing parameter", Go("A", "A", {{"fly", true}}), "no parameter \"fly\""},
        {"trigger tested for false", Go("A", "A", {{"go", false}}), "trigger \"go\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AnimatorController c;
        c.parameters = {Param{"go", Type::Trigger, false}};
        c.states = {{"A", nullptr, 1, true}};
        c.transitions = {k.t};
        std::string error = c.Link();
        EXPECT_NE(error.find(k.expected), std::string::npos) << error;
        // A failed Link leaves the controller marked as not linked, which is how a user of it can
        // tell that it can't be played.
        EXPECT_FALSE(c.linked());
    }
    AnimatorController empty;
    // A controller without states has nothing to start in, so Link reports an error for it too.
    EXPECT_NE(empty.Link(), "");
}

TEST(AnimatorControllerLink, AnimatorWithABrokenControllerLogsAndStaysIdle) {
    AnimTest::RegisterTestTypes();
    World world;
    AnimatorController c;
    c.states = {{"A", nullptr, 1, true}};
    c.transitions = {Go("A", "Nowhere", {})};
    auto* anim = world.CreateObject("O")->AddComponent<Animator>();
    Log::StartCapture();
    Log::Echo(false);
    // The test does not call Link itself; the logged error has to come from handing over the
    // controller or from the frame after it. With no state entered, the current state's name stays
    // empty.
    anim->controller(&c);
    world.Frame(0.1f);
    Log::Echo(true);
    EXPECT_TRUE(Log::Contains("Nowhere", LogLevel::Error));
    Log::StopCapture();
    EXPECT_EQ(anim->currentStateName(), "");
}

}  // namespace

TEST_F(AnimatorTest, ThePlaybackSpeedScalesEveryStateAndZeroHoldsThePose) {
    anim->Play("Shot");
    anim->speed(0.5f);
    world.Frame(0.2f);
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-5f);  // 0.1 s of a 0.5 s clip
    anim->speed(0);
    world.Frame(0.2f);
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-5f);
    anim->speed(-1);
    EXPECT_EQ(anim->speed(), 0) << "never backwards";
}
