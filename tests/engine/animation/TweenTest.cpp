// Tweens: eases, moves, jumps and shakes at hand-computed times, delays, completion, Kill, and a
// target destroyed mid-tween.
#include <gtest/gtest.h>

#include "engine/animation/AnimationWorld.h"
#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Compares component by component, so that a failure names the axis that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EaseTest, EndsAreExactAndMidpointsMatchTheirFormulas) {
    struct Case { Ease ease; float at25, at50; };
    // Expected values at a quarter and at half of the way. For example, OutQuad at 0.25 is 1 -
    // 0.75 * 0.75 = 0.4375, and InOutCubic is 4 * 0.25^3 = 0.0625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},           {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},       {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},    {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},     {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f}, {Ease::InOutSine, 0.1464466f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.at25, 1e-6f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.at50, 1e-6f);
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);  // clamped
    }
}

// Gives each test a fresh world with a single object, whose transform is the target of the tweens.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        obj = world.CreateObject("Model");
        t = obj->transform();
    }
    World world;
    SceneObject* obj = nullptr;
    Transform* t = nullptr;
};

TEST_F(TweenTest, LinearMoveIsAQuarterOfTheWayAtAQuarterOfItsDuration) {
    t->localPosition({1, 0, 0});
    int completed = 0;
    Tween h = Tween::LocalMove(t, {5, 2, 0}, 2.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Frame(0.5f);
    // A quarter of the 2 s has passed: x goes from 1 by 0.25 * 4 to 2, and y by 0.25 * 2 to 0.5.
    ExpectNear(t->localPosition(), {2, 0.5f, 0});
    EXPECT_TRUE(h.isActive());
    world.Frame(1.0f);
    world.Frame(1.0f);  // past the end: lands exactly on the target
    EXPECT_EQ(t->localPosition(), Vec3(5, 2, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    world.Frame(1.0f);
    // One more frame after the end, to show that a finished tween does not call back again.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, InCubicAfterADelayIsAnEighthOfTheWayHalfwayThrough) {
    // The sinking enemy: to (0, -2, 0) over 1 s, cubic ease-in, after 0.5 s.
    Tween::LocalMove(t, {0, -2, 0}, 1.0f).SetEase(Ease::InCubic).SetDelay(0.5f);
    world.Frame(0.25f);
    t->localPosition({0, 1, 0});  // moved during the delay: the tween starts from here
    world.Frame(0.25f);
    ExpectNear(t->localPosition(), {0, 1, 0});
    world.Frame(0.5f);  // half of the duration
    // The start was read when the delay ended, at y = 1, so the way to -2 is 3 long. Half of the
    // duration eased in cubically is 0.5^3 = 0.125 of it, which gives y = 0.625.
    ExpectNear(t->localPosition(), {0, 1 - 3 * 0.125f, 0});
    world.Frame(0.5f);
    ExpectNear(t->localPosition(), {0, -2, 0});
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::LocalMove(t, {4, 0, 0}, 1.0f);
    world.Frame(0.5f);
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75, and 0.75 * 4 = 3. A linear ease would give 2.
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-5f);
}

TEST_F(TweenTest, JumpHopsOverTheStraightLine) {
    // In the height term, f is the progress within one hop. With one jump at 0.25 it gives 1.5 * 4
    // * 0.25 * 0.75 = 1.125; with two jumps the same moment is f = 0.5 of the first hop, so the
    // full 1.5.
    struct Case { int jumps; float at; Vec3 expected; };
    // From the origin to (0, -1, -3.5) with height 1.5 over 1 s: the line plus 1.5 * 4f(1 - f).
    const Case cases[] = {
        {1, 0.5f, {0, -0.5f + 1.5f, -1.75f}},
        {1, 0.25f, {0, -0.25f + 1.125f, -0.875f}},
        {2, 0.25f, {0, -0.25f + 1.5f, -0.875f}},  // top of the first of two hops
        {2, 0.5f, {0, -0.5f, -1.75f}},            // between the hops
        {1, 1.0f, {0, -1, -3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.at);
        // A jump starts from where its target stands, so each case first goes back to the origin.
        t->localPosition({});
        Tween::LocalJump(t, {0, -1, -3.5f}, 1.5f, c.jumps, 1.0f).SetEase(Ease::Linear);
        world.Frame(c.at);
        ExpectNear(t->localPosition(), c.expected);
        // Runs the jump to its end, so that it no longer moves the transform during the next case.
        world.Frame(1.0f);
    }
}

TEST_F(TweenTest, ZeroDurationLandsAtOnce) {
    int completed = 0;
    Tween::LocalMove(t, {1, 1, 1}, 0.0f).OnComplete([&] { ++completed; });
    world.Frame(0.01f);
    // The first frame, however short, puts the target exactly at the end and calls back once. A
    // progress computed as time over a duration of zero would not get there.
    EXPECT_EQ(t->localPosition(), Vec3(1, 1, 1));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallback) {
    int completed = 0;
    Tween h = Tween::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Frame(0.25f);
    h.Kill();
    world.Frame(1.0f);
    // A killed move leaves its target at the quarter it had reached, 0.25 * 4 = 1; it goes neither
    // back nor on to the end.
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.isActive());
    h.SetEase(Ease::InCubic).Kill();  // a dead handle does nothing
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsWithoutItsCallback) {
    int completed = 0;
    SceneObject* child = world.CreateObject("Child", t);
    Tween h = Tween::LocalMove(child->transform(), {0, -2, 0}, 1.0f).OnComplete([&] { ++completed; });
    // This one moves the destroyed object itself, the other one its child, so both the direct and
    // the inherited destruction are covered.
    Tween other = Tween::LocalMove(t, {1, 0, 0}, 1.0f);
    world.Frame(0.25f);
    world.Destroy(obj);  // the parent: the child's transform goes too
    world.Frame(0.25f);
    world.Frame(0.25f);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(other.isActive());
    EXPECT_EQ(completed, 0);
    // Both tweens have to be dropped from the system and not just skipped, or dead entries would
    // pile up.
    EXPECT_EQ(world.System<AnimationWorld>().tweenCount(), 0u);
}

TEST_F(TweenTest, CallbackStartingATweenHasItBeginNextFrame) {
    Tween::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
        // Started while the world is stepping its tweens. It must not use up any of the frame that
        // finished the first one: y is still 0 after that frame and 2, half of 4, after the next
        // 0.5 s.
        Tween::LocalMove(t, {1, 4, 0}, 1.0f).SetEase(Ease::Linear);
    });
    world.Frame(0.5f);
    ExpectNear(t->localPosition(), {1, 0, 0});
    world.Frame(0.5f);
    ExpectNear(t->localPosition(), {1, 2, 0});
}

TEST_F(TweenTest, HandleOfAnEarlierWorldDoesNothingInALaterOne) {
    Tween old;
    {
        World first;
        // The handle outlives the world that its tween belongs to, which ends with this block.
        old = Tween::LocalMove(first.CreateObject("A")->transform(), {1, 0, 0}, 1.0f);
        EXPECT_TRUE(old.isActive());
    }
    Tween::LocalMove(t, {1, 0, 0}, 1.0f);
    EXPECT_FALSE(old.isActive());
    old.Kill();
    // The later world's only tween is still there after Kill, so the old handle was not taken for
    // a handle of this one.
    EXPECT_EQ(world.System<AnimationWorld>().tweenCount(), 1u);
}

// Adds a fixed random seed and a start rotation that is not identity, so that an offset applied
// wrongly to an already turned object shows up.
class ShakeTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        Random::Seed(7);
        t->localEulerAngles({10, 30, 0});
        start = t->localRotation();
    }
    Quat start;
};

TEST_F(ShakeTest, StaysWithinItsStrengthAndComesBackToRest) {
    // The castle camera's shake: 0.5 s, 1.5 degrees on every axis, vibrato 10, randomness 90.
    Tween::ShakeRotation(t, 0.5f, {1.5f, 1.5f, 1.5f}, 10, 90, true);
    float largest = 0;
    // 30 frames of 1/60 s cover the whole 0.5 s, so the last frame has to end the shake.
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60);
        const float a = Angle(start, t->localRotation());
        // Each axis may be off by 1.5 degrees. All three together reach at most about 1.5 *
        // sqrt(3) = 2.6 degrees.
        EXPECT_LE(a, 1.5f * std::sqrt(3.0f) + 1e-3f);
        largest = std::max(largest, a);
    }
    // Without a lower bound, a shake that did nothing would pass all the other checks.
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(Angle(start, t->localRotation()), 1e-3f);
    EXPECT_EQ(world.System<AnimationWorld>().tweenCount(), 0u);
}

TEST_F(ShakeTest, SameSeedGivesTheSameShake) {
    std::vector<Quat> first;
    for (int run = 0; run < 2; ++run) {
        // Seed and rotation are set back for both runs: the first one records its rotations and
        // the second has to repeat them exactly.
        Random::Seed(99);
        t->localRotation(start);
        Tween::ShakeRotation(t, 0.3f, {2, 2, 2});
        for (int i = 0; i < 10; ++i) {
            world.Frame(1.0f / 60);
            if (run == 0) first.push_back(t->localRotation());
            else EXPECT_EQ(t->localRotation(), first[static_cast<std::size_t>(i)]);
        }
        // The ten frames cover only about 0.17 s of the 0.3 s. This long frame ends the shake, so
        // that it does not overlap with the next run.
        world.Frame(1.0f);
    }
}

TEST_F(ShakeTest, OverlappingShakesAndAnotherWriterLeaveNoDrift) {
    // A new shake on every blow, without stopping the running one, while something else turns
    // the transform: afterwards only that other turn remains.
    for (int blow = 0; blow < 20; ++blow) {
        // A new shake every 0.3 s, each lasting 0.5 s, so that neighbours overlap.
        if (blow % 3 == 0) Tween::ShakeRotation(t, 0.5f, {1.5f, 1.5f, 1.5f}, 10, 90, true);
        t->Rotate({0, 0.5f, 0});
        world.Frame(0.1f);
    }
    world.Frame(1.0f);
    // Twenty turns of 0.5 degrees make 10. This holds only if each shake takes out its own offset;
    // putting back a rotation saved at its start would undo turns made in the meantime.
    Quat expected = start * Quat::Euler(0, 10, 0);
    EXPECT_LT(Angle(expected, t->localRotation()), 1e-3f);
}

TEST_F(ShakeTest, KilledShakeTakesItsOffsetBack) {
    Tween h = Tween::ShakeRotation(t, 1.0f, {5, 5, 5}, 10, 90, false);
    world.Frame(0.15f);
    // Makes sure there is an offset to take back; otherwise the check after Kill would prove
    // nothing.
    ASSERT_GT(Angle(start, t->localRotation()), 0.1f);
    h.Kill();
    world.Frame(0.01f);
    // Unlike a killed move, which stays where it stopped, a killed shake must leave no trace, or
    // every interrupted shake would tilt its target a little more.
    EXPECT_LT(Angle(start, t->localRotation()), 1e-3f);
}

}  // namespace
