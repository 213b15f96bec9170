/*
 * Runs the bounce and rotate animations for a set number of frames and compares the transform with
 * values worked out by hand. The tolerance of 0.03 leaves room for the first frame's small step
 * and for errors that add up over the frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ui/BounceAnimation.h"
#include "game/ui/RotateAnimation.h"
#include "game/ui/UiTypes.h"

namespace {

constexpr double kDt = 1.0 / 60;

TEST(WorldAnimationsTest, BounceSwingsBetweenItsScalesAndDefaultsKeepOne) {
    struct Case {
        const char* name;
        float seconds;
        float scale;
    };
    // min 1, max 2, speed pi/2: halfway at the start, max after 1 s, halfway at 2 s, min at 3 s.
    const Case cases[] = {{"start", 1.0f / 60, 1.5f}, {"1 s", 1.0f, 2.0f}, {"2 s", 2.0f, 1.5f}, {"3 s", 3.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World world;
        auto* o = world.CreateObject("Pulse");
        auto* bounce = o->AddComponent<Client::Ui::BounceAnimation>();
        // The scale follows 1.5 + 0.5 * sin(speed * t), so with a speed of pi/2 a full swing takes
        // 4 s.
        bounce->scales({1, 1, 1}, {2, 2, 2}, 1.5707964f);
        // Rounded, because a quotient just under a whole number would otherwise lose a frame.
        int frames = static_cast<int>(std::lround(c.seconds / kDt));
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
        EXPECT_NEAR(o->transform()->localScale().x, c.scale, 0.03f);
    }
    Engine::World world;
    auto* o = world.CreateObject("Still");
    o->AddComponent<Client::Ui::BounceAnimation>();
    for (int i = 0; i < 50; ++i) world.Frame(kDt);
    EXPECT_EQ(o->transform()->localScale(), Engine::Vec3::one());
}

TEST(WorldAnimationsTest, RotateTurnsAQuarterPerSecondAboutItsOwnUp) {
    Engine::World world;
    auto* o = world.CreateObject("Spin");
    o->transform()->localEulerAngles({0, 0, 30});  // its own up is tilted: the turn follows it
    o->AddComponent<Client::Ui::RotateAnimation>()->speed({0, 90, 0});
    for (int i = 0; i < 60; ++i) world.Frame(kDt);
    // Tilt on the left and turn on the right means turning about the tilted axis; the other order
    // would turn about the world's up.
    Engine::Quat expected = Engine::Quat::Euler(0, 0, 30) * Engine::Quat::Euler(0, 90, 0);
    // Forward vectors are compared because a quaternion and its negative stand for the same
    // rotation.
    Engine::Vec3 f = o->transform()->forward(), g = expected * Engine::Vec3::forward();
    EXPECT_NEAR(f.x, g.x, 0.03f);
    EXPECT_NEAR(f.y, g.y, 0.03f);
    EXPECT_NEAR(f.z, g.z, 0.03f);
}

}  // namespace
