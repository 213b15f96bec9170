/*
 * These tests drive a world frame by frame and check when routines and timed calls attached to a
 * component run, and what ends them. The fixture owns one world and one waiting component. Its
 * routines log the frame, time or step at which they resume, and the tests compare that log with
 * the frames they ran. A second component counts its updates to show what goes on while game time
 * stands still. Seeded random draws are checked here too, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Lives as a local inside a routine, so its destructor shows when the routine's frame is torn
// down, whether by running to its end or by being stopped while suspended.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

class Waiter : public Component {
public:
    std::vector<std::uint64_t> resumedFrames;
    std::vector<double> resumedTimes;
    bool localsDestroyed = false;
    std::vector<std::string> order;

    Routine WaitSecondsOnce(float s) {
        Guard g{&localsDestroyed};
        co_await WaitSeconds{s};
        resumedFrames.push_back(World::Current().frameCount());
        resumedTimes.push_back(World::Current().time());
    }
    // Has no exit of its own, so once localsDestroyed is true the routine was ended from outside.
    Routine Forever() {
        Guard g{&localsDestroyed};
        for (;;) {
            co_await WaitFrame{};
            resumedFrames.push_back(World::Current().frameCount());
        }
    }
    Routine EndOfFrame() {
        order.push_back("started");
        co_await WaitEndOfFrame{};
        order.push_back("end-of-frame");
    }

protected:
    // Runs on every frame, with or without a routine, so a test that compares order must clear it
    // after its warm-up frames.
    void OnLateUpdate() override { order.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Built from world, so it must stay declared after it: members initialise in declaration
    // order.
    Waiter* waiter = world.CreateObject("w")->AddComponent<Waiter>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
};

// The three frames beforehand make the starting count nonzero, so the check is on the distance
// from the start and not on a fixed frame number.
TEST_F(RoutineTest, ZeroSecondWaitLastsOneFrame) {
    Frames(3);
    std::uint64_t started = world.frameCount();
    waiter->StartRoutine(waiter->WaitSecondsOnce(0));
    EXPECT_TRUE(waiter->resumedFrames.empty());
    Frames(1);
    ASSERT_EQ(waiter->resumedFrames.size(), 1u);
    EXPECT_EQ(waiter->resumedFrames[0], started + 1);
}

TEST_F(RoutineTest, OneSecondWaitResumesOnTheFrameWhereTimeReachesIt) {
    waiter->StartRoutine(waiter->WaitSecondsOnce(1.0f));  // at time 0, before the first frame
    Frames(60);
    EXPECT_TRUE(waiter->resumedFrames.empty());  // the last frame's time was 59/60
    Frames(1);
    ASSERT_EQ(waiter->resumedTimes.size(), 1u);
    EXPECT_NEAR(waiter->resumedTimes[0], 1.0, 1e-6);
}

// The flag is checked straight after SetActive, with no frame between, so the locals must go
// within that call. Activating again must not revive the routine: the count stays at the 2 resumes
// from before.
TEST_F(RoutineTest, DeactivationStopsARoutineForGood) {
    waiter->StartRoutine(waiter->Forever());
    Frames(2);
    EXPECT_EQ(waiter->resumedFrames.size(), 2u);
    waiter->sceneObject()->SetActive(false);
    EXPECT_TRUE(waiter->localsDestroyed);
    Frames(2);
    waiter->sceneObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(waiter->resumedFrames.size(), 2u);
}

TEST_F(RoutineTest, HandleStopsTheRoutineAndDestroyDropsIt) {
    RoutineHandle h = waiter->StartRoutine(waiter->Forever());
    EXPECT_TRUE(h.running());
    h.Stop();
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(waiter->localsDestroyed);
    Frames(2);
    EXPECT_TRUE(waiter->resumedFrames.empty());

    auto* other = world.CreateObject("x")->AddComponent<Waiter>();
    RoutineHandle h2 = other->StartRoutine(other->Forever());
    // The handle outlives the object it came from, and must still answer running() after a frame
    // has passed.
    world.Destroy(other->sceneObject());
    Frames(1);
    EXPECT_FALSE(h2.running());
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheAfterUpdateSteps) {
    Frames(1);
    waiter->order.clear();
    waiter->StartRoutine(waiter->EndOfFrame());
    Frames(1);
    EXPECT_EQ(waiter->order, (std::vector<std::string>{"started", "late", "end-of-frame"}));
}

TEST_F(RoutineTest, TimedCallsRunDelayedRepeatAndCancel) {
    int once = 0, repeated = 0;
    Frames(1);
    // Both calls are set up after one frame, when the clock still reads 0, because the first frame
    // runs at time 0.
    waiter->Invoke([&] { ++once; }, 0.5f);
    auto id = waiter->InvokeRepeating([&] { ++repeated; }, 0.0f, 0.25f);
    Frames(40);  // up to time 40/60
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);  // at 0, 0.25, 0.5 (after start at 1/60)
    waiter->sceneObject()->SetActive(false);  // timed calls keep going while inactive
    // The clock goes from 40/60 to 60/60, which takes in the repeat due around 0.75 s but not a
    // fifth one.
    Frames(20);
    EXPECT_EQ(repeated, 4);
    waiter->CancelInvoke(id);
    Frames(30);
    EXPECT_EQ(repeated, 4);
}

TEST_F(RoutineTest, TimedCallsEndWithTheirComponent) {
    int calls = 0;
    waiter->InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    world.Destroy(waiter->sceneObject());
    Frames(30);
    EXPECT_EQ(calls, 0);
}

// Integer ranges leave out their upper bound, while float ranges may reach theirs. An empty
// integer range such as 4 to 4 gives back its lower bound.
TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
    Random::Seed(7);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::value());
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::value(), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        int r = Random::Range(2, 5);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 5);
        float f = Random::Range(-1.0f, 3.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 3.0f);
        EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST_F(RoutineTest, NaNWaitIsLoggedAndLastsOneFrame) {
    Frames(2);
    // Capture starts before the routine does, so the error is caught whether it is logged at the
    // start or during a frame.
    Log::StartCapture();
    std::uint64_t started = world.frameCount();
    waiter->StartRoutine(waiter->WaitSecondsOnce(std::nanf("")));
    Frames(2);
    Log::StopCapture();
    ASSERT_EQ(waiter->resumedFrames.size(), 1u);
    EXPECT_EQ(waiter->resumedFrames[0], started + 1);
    EXPECT_TRUE(Log::Contains("WaitSeconds(NaN)", LogLevel::Error));
}

}  // namespace

class Counter : public Component {
public:
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

// Waits and timed calls follow scaled time, so a scale of 0 holds them where they are, and they go
// on with what was left once the scale returns to 1.
TEST_F(RoutineTest, ATimeScaleOfZeroStandsGameTimeStillButNotTheFrameSteps) {
    auto* counter = world.CreateObject("c")->AddComponent<Counter>();
    int calls = 0;
    Frames(1);
    waiter->StartRoutine(waiter->WaitSecondsOnce(0.5f));
    waiter->Invoke([&] { ++calls; }, 0.5f);
    Frames(6);  // 0.1 s of the 0.5 s waits
    const double pausedAt = world.time();
    const int updatesBefore = counter->updates;

    world.timeScale(0);
    Frames(300);  // five seconds of frames
    // Exact equality is meant: not even a tiny step may be added while the scale is 0.
    EXPECT_EQ(world.time(), pausedAt);
    EXPECT_EQ(world.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 1.0f / 60);
    // Scaled and unscaled time ran alike until the pause, so the gap is just the paused frames:
    // 300/60 = 5 s.
    EXPECT_NEAR(world.unscaledTime() - pausedAt, 5.0, 1e-6);
    EXPECT_EQ(counter->updates, updatesBefore + 300);  // per-frame steps run on
    EXPECT_TRUE(waiter->resumedTimes.empty());
    EXPECT_EQ(calls, 0);

    world.timeScale(1);
    Frames(23);  // 0.383 s: short of the 0.4 s still to wait
    EXPECT_TRUE(waiter->resumedTimes.empty());
    // The clock goes from 29/60 to 31/60, clearly past 0.5 s. Stopping at 30/60 would let rounding
    // decide the result.
    Frames(2);
    ASSERT_EQ(waiter->resumedTimes.size(), 1u);
    EXPECT_EQ(calls, 1);

    // Half speed takes twice the frames; a negative or NaN scale stops time like 0.
    world.timeScale(0.5f);
    const double t = world.time();
    Frames(60);
    EXPECT_NEAR(world.time() - t, 0.5, 1e-6);
    world.timeScale(-1);
    EXPECT_EQ(world.timeScale(), 0.0f);
    world.timeScale(std::nanf(""));
    EXPECT_EQ(world.timeScale(), 0.0f);
}
