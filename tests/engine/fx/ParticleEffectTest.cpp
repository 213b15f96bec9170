/*
 * Steps real particle effects inside a World at fixed frame lengths and checks what they emit, how
 * their particles age, move and take colour, and when playing ends. The fixture builds an object
 * with its settings in place before attaching it, so an effect that plays on creation already sees
 * them. The tests then advance the world and read the effect's particle arrays. A burst at time 0
 * comes out in the first frame with age 0, so after N frames such a particle has aged N - 1 steps;
 * many expected values rest on this. Looped cases destroy their object and run one more frame
 * before building the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/ParticleEffect.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        // Emission draws random numbers, so a fixed seed makes the shape tests see the same
        // particles in each run.
        Random::Seed(42);
    }

    // An effect configured before it is created, with nothing emitted unless the case asks.
    ParticleEffect* Make(const std::function<void(ParticleEffect&)>& configure, Vec3 position = {}) {
        // The object stays detached until configure has run. Attaching it first would let
        // playOnCreation act before a case could turn it off. The raw pointer stays usable after
        // the move because the world then holds the object.
        auto object = std::make_unique<SceneObject>("Fx");
        object->transform()->position(position);
        auto* fx = object->AddComponent<ParticleEffect>();
        // These come before configure so that a case can override them. With no rate, the
        // particles come from the bursts alone, and a lifetime of 100 s outlasts the runs here, so
        // unless a case shortens it the live count equals the number emitted.
        fx->rateOverTime(0);
        fx->startLifetime(100);
        configure(*fx);
        world.Attach(std::move(object));
        return fx;
    }
    void Run(float seconds, float dt = kFrame) {
        // Rounds to the nearest frame because the float quotient may fall just under a whole
        // number: 0.45 s at 1/60 must give 27 frames, where truncation could give 26.
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }

    World world;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(ParticleEffectTest, BurstsEmitExactlyTheirCount) {
    struct Case {
        const char* name;
        std::vector<ParticleEffect::Burst> bursts;
        bool looping;
        float duration;
        int maxParticles;
        float seconds;
        int expected;
    };
    // The looping case runs 1.2 s with cycles of 0.5 s, so bursts fall at 0, 0.5 and 1.0 and give
    // 3 x 10 = 30. In the one-shot cases the run is longer than the duration, which shows that
    // nothing more fires after the cycle ends.
    const Case cases[] = {
        {"one burst, once", {{0, 37}}, false, 1, 1000, 2, 37},
        {"two bursts in a cycle", {{0, 10}, {0.5f, 5}}, false, 1, 1000, 2, 15},
        {"a looping effect bursts every cycle", {{0, 10}}, true, 0.5f, 1000, 1.2f, 30},
        {"a burst past the duration never fires", {{1.5f, 10}}, false, 1, 1000, 2, 0},
        {"max particles caps a burst", {{0, 50}}, false, 1, 20, 1, 20},
        {"no room at all", {{0, 50}}, false, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fx = Make([&](ParticleEffect& e) {
            e.bursts(c.bursts);
            e.looping(c.looping);
            e.duration(c.duration);
            e.maxParticles(c.maxParticles);
        });
        Run(c.seconds);
        EXPECT_EQ(fx->particleCount(), c.expected);
        world.Destroy(fx->sceneObject());
        // Gives the world a step to finish the destruction before the next case; fx must not be
        // used after this.
        world.Frame(kFrame);
    }
}

TEST_F(ParticleEffectTest, RateTimesTimeEmitsTheExpectedCount) {
    struct Case {
        const char* name;
        float rate;
        bool looping;
        float duration;
        float seconds;
        float dt;
        int expected;
    };
    // Fractions of a particle have to carry over between frames: 100 per second is 1.67 a frame,
    // so dropping the remainder would give 150 over 2.5 s, not 250. The long-frame case has 0.1 s
    // steps against 0.25 s cycles, so some frames straddle the end of a cycle and must emit for
    // both sides of it.
    const Case cases[] = {
        {"10 per second for 1 s", 10, true, 5, 1, kFrame, 10},
        {"100 per second over cycles of 1 s", 100, true, 1, 2.5f, kFrame, 250},
        {"a fractional rate", 7.5f, true, 5, 2, kFrame, 15},
        {"long frames", 30, true, 0.25f, 3, 0.1f, 90},
        {"a one-shot stops at its duration", 20, false, 0.5f, 2, kFrame, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fx = Make([&](ParticleEffect& e) {
            e.rateOverTime(c.rate);
            e.looping(c.looping);
            e.duration(c.duration);
        });
        Run(c.seconds, c.dt);
        // Float accumulation may put the last particle just before or just after the final frame,
        // hence the margin of one.
        EXPECT_NEAR(fx->particleCount(), c.expected, 1);
        world.Destroy(fx->sceneObject());
        world.Frame(kFrame);
    }
}

TEST_F(ParticleEffectTest, ATinyLoopingDurationCannotStallAFrame) {
    auto* fx = Make([](ParticleEffect& e) {
        // One frame of 1/60 s spans about 166,667 such cycles, each with a burst of its own.
        e.duration(1e-7f);
        e.bursts({{0, 1}});
        // Far above 100, so the count below must come from the limit on cycles and not from the
        // particle limit.
        e.maxParticles(100000);
    });
    world.Frame(kFrame);
    EXPECT_EQ(fx->particleCount(), 100);  // bursts of at most 100 cycles per frame
}

TEST_F(ParticleEffectTest, ParticlesDieAfterTheirLifetime) {
    auto* fx = Make([](ParticleEffect& e) {
        e.bursts({{0, 10}});
        e.looping(false);
        e.duration(0.1f);
        e.startLifetime(0.5f);
    });
    world.Frame(kFrame);
    EXPECT_EQ(fx->particleCount(), 10);
    // 27 more frames bring the age to 0.45 s, just short of the 0.5 s lifetime; the six frames
    // further down take it to 0.55 s.
    Run(0.45f);
    EXPECT_EQ(fx->particleCount(), 10);
    EXPECT_NEAR(fx->ages()[0], 0.45f, 1e-4f);
    EXPECT_FALSE(fx->isEmitting());  // the one-shot cycle is over...
    EXPECT_TRUE(fx->isPlaying());    // ...but its particles still live
    Run(0.1f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, EachParticleKeepsTheLifetimeItWasBornWith) {
    auto* fx = Make([](ParticleEffect& e) {
        e.bursts({{0, 5}, {0.1f, 5}});
        e.startLifetime(0.2f);
    });
    world.Frame(kFrame);
    // Changed after the first burst and before the one at 0.1 s. If ageing read the effect's
    // current setting, the first five would live for 1 s too and the count below would be 10.
    fx->startLifetime(1);
    Run(0.3f);  // the short-lived five die and the last particles are swapped into their slots
    ASSERT_EQ(fx->particleCount(), 5);
    Run(0.5f);
    EXPECT_EQ(fx->particleCount(), 5);
    // The second burst is born at 0.1 s and the clock is now just past 0.8 s, so the survivors are
    // about 0.7 s old. Ages left behind in the wrong slots by the swap would show up here.
    for (float age : fx->ages()) EXPECT_NEAR(age, 0.7f, 0.02f);
}

TEST_F(ParticleEffectTest, AfterStopLiveParticlesFinishAndThenTheEffectIsNotPlaying) {
    auto* fx = Make([](ParticleEffect& e) {
        // 60 per second living 0.5 s each settle at 60 x 0.5 = 30 alive.
        e.rateOverTime(60);
        e.startLifetime(0.5f);
    });
    Run(1);
    int alive = fx->particleCount();
    EXPECT_NEAR(alive, 30, 1);  // a steady state: emission matches deaths
    fx->Stop();
    EXPECT_TRUE(fx->isPlaying());
    world.Frame(kFrame);
    EXPECT_LE(fx->particleCount(), alive);
    Run(0.5f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());

    // Playing again starts a new cycle; Clear drops the live particles at once.
    fx->Play();
    Run(0.25f);
    EXPECT_GT(fx->particleCount(), 0);
    // An effect counts as playing while it emits or has live particles, so both Stop and Clear are
    // needed for isPlaying to turn false at once.
    fx->Stop();
    fx->Clear();
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, PlayWhileEmittingKeepsTheCycleGoing) {
    auto* fx = Make([](ParticleEffect& e) {
        e.bursts({{0, 5}});
        e.duration(1);
    });
    Run(0.5f);
    // A restart here would set the clock back to 0 and fire the burst again, giving 10 particles
    // and a time of 0.25 s.
    fx->Play();
    Run(0.25f);
    EXPECT_EQ(fx->particleCount(), 5);  // no second burst
    EXPECT_NEAR(fx->time(), 0.75f, 1e-4f);
}

TEST_F(ParticleEffectTest, PlayOnCreationStartsTheEffectEachTimeItBecomesActive) {
    auto* on = Make([](ParticleEffect& e) {
        e.bursts({{0, 3}});
        e.looping(false);
        e.duration(0.5f);
        e.startLifetime(0.2f);
    });
    auto* off = Make([](ParticleEffect& e) {
        e.playOnCreation(false);
        e.bursts({{0, 3}});
    });
    EXPECT_TRUE(on->isPlaying());  // right away, before any frame
    EXPECT_FALSE(off->isPlaying());
    world.Frame(kFrame);
    EXPECT_EQ(on->particleCount(), 3);
    EXPECT_EQ(off->particleCount(), 0);
    // Long enough for the 0.5 s cycle and the 0.2 s lifetimes to run out, so the effect has ended
    // by itself before it is hidden.
    Run(1);
    ASSERT_FALSE(on->isPlaying());

    // Hiding drops the particles; showing again plays again.
    on->sceneObject()->SetActive(false);
    EXPECT_EQ(on->particleCount(), 0);
    on->sceneObject()->SetActive(true);
    EXPECT_TRUE(on->isPlaying());
    world.Frame(kFrame);
    EXPECT_EQ(on->particleCount(), 3);

    // Play on a hidden effect waits for it to be shown.
    off->sceneObject()->SetActive(false);
    // This effect does not play on creation, so showing it would not start it; the three particles
    // at the end can come only from this call being remembered.
    off->Play();
    world.Frame(kFrame);
    EXPECT_EQ(off->particleCount(), 0);
    off->sceneObject()->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(off->particleCount(), 3);
}

TEST_F(ParticleEffectTest, DestroyedEffectsLeaveTheSimulation) {
    auto* fx = Make([](ParticleEffect& e) { e.rateOverTime(100); });
    Run(0.5f);
    world.Destroy(fx->sceneObject(), 0.25f);
    Run(0.5f);
    EXPECT_TRUE(world.System<FxWorld>().effects().empty());
    // One more step after the removal, to show that the simulation no longer touches the destroyed
    // effect.
    world.Frame(kFrame);
}

TEST_F(ParticleEffectTest, WorldSpaceParticlesStayBehindAndLocalOnesMoveWithTheEffect) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        auto* fx = Make(
            [&](ParticleEffect& e) {
                e.bursts({{0, 1}});
                e.startSpeed(0);
                e.simulationSpace(space);
                // With no radius and no speed the particle starts exactly at the effect's origin
                // and stays put, so any change in its place comes from the transform.
                e.shape().radius = 0;
            },
            {5, 0, 0});
        world.Frame(kFrame);
        fx->transform()->position({5, 0, 8});
        world.Frame(kFrame);
        ASSERT_EQ(fx->particleCount(), 1);
        // Stored positions are in the simulation space, so they are taken to world space before
        // the two cases can be compared.
        Vec3 p = fx->simulationToWorld().MultiplyPoint3x4(fx->positions()[0]);
        ExpectNear(p, space == ParticleSimulationSpace::World ? Vec3{5, 0, 0} : Vec3{5, 0, 8});
        world.Destroy(fx->sceneObject());
        world.Frame(kFrame);
    }
}

TEST_F(ParticleEffectTest, GravityModifierScalesWorldGravityInEitherSpace) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        auto* fx = Make([&](ParticleEffect& e) {
            e.bursts({{0, 1}});
            e.startSpeed(0);
            e.gravityModifier(0.5f);
            e.simulationSpace(space);
        });
        // In local space the pull must be turned into the rotated frame; applied along the
        // effect's own axes it would come out sideways in the world.
        fx->transform()->rotation(Quat::Euler(0, 0, 90));  // gravity stays world-down
        Run(1);
        ASSERT_EQ(fx->particleCount(), 1);
        Vec3 v = fx->simulationToWorld().MultiplyVector(fx->velocities()[0]);
        // The first of the 60 frames emits without accelerating, which leaves 59 steps: -9.81 x
        // 0.5 x 59/60 is about -4.823.
        ExpectNear(v, {0, -9.81f * 0.5f * (1 - kFrame), 0}, 1e-3f);
        world.Destroy(fx->sceneObject());
        world.Frame(kFrame);
    }
}

TEST_F(ParticleEffectTest, ColourFollowsTheGradientOverEachParticlesLifeTintedByTheStartColour) {
    auto* fx = Make([](ParticleEffect& e) {
        e.bursts({{0, 1}});
        e.startLifetime(1);
        e.startSize(0.25f);
        e.startColor({1, 1, 1, 0.5f});
        // At age 0.25 the colour is halfway from white to red, so green is 0.5, and alpha 1 times
        // the tint's 0.5 gives 0.5. At 0.75 it is halfway from red to blue, so red and blue are
        // 0.5, and alpha 0.5 x 0.5 gives 0.25.
        e.colorOverLifetime({{{0, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}}});
    });
    world.Frame(kFrame);
    EXPECT_EQ(fx->colors()[0], (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(fx->sizes()[0], 0.25f);
    Run(0.25f);
    Color c = fx->colors()[0];
    EXPECT_NEAR(c.r, 1, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    Run(0.5f);
    c = fx->colors()[0];
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.25f, 1e-3f);
}

TEST_F(ParticleEffectTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* name;
        EmissionShape shape;
        std::function<void(Vec3 position, Vec3 direction)> check;
    };
    // Expects a unit vector. Rounding can push z slightly past 1, where acos would return NaN, so
    // it is clamped first.
    auto angleFromForward = [](Vec3 d) { return std::acos(std::clamp(d.z, -1.0f, 1.0f)) * kRad2Deg; };
    const Case cases[] = {
        {"sphere volume: inside, flying outwards",
         {EmissionShapeType::Sphere, 2, 0, EmitFrom::Volume, {}},
         [](Vec3 p, Vec3 d) {
             EXPECT_LE(p.magnitude(), 2 + 1e-4f);
             // A dot product of 1 between two unit vectors means the particle flies straight away
             // from the centre.
             EXPECT_NEAR(Dot(p.normalized(), d), 1, 1e-3f);
         }},
        {"sphere surface: on the sphere",
         {EmissionShapeType::Sphere, 2, 0, EmitFrom::Surface, {}},
         [](Vec3 p, Vec3 d) {
             EXPECT_NEAR(p.magnitude(), 2, 1e-4f);
             EXPECT_NEAR(Dot(p.normalized(), d), 1, 1e-3f);
         }},
        {"cone from a point: within its angle",
         {EmissionShapeType::Cone, 0, 30, EmitFrom::Volume, {}},
         [&](Vec3 p, Vec3 d) {
             ExpectNear(p, {});
             EXPECT_LE(angleFromForward(d), 30 + 1e-3f);
         }},
        {"cone rim: on the base circle, at the full angle",
         {EmissionShapeType::Cone, 1, 30, EmitFrom::Surface, {}},
         [&](Vec3 p, Vec3 d) {
             EXPECT_NEAR(Vec2(p.x, p.y).magnitude(), 1, 1e-4f);
             EXPECT_NEAR(p.z, 0, 1e-6f);
             EXPECT_NEAR(angleFromForward(d), 30, 1e-2f);
             // The angle alone would also accept a particle leaning in towards the axis; the sign
             // of this product tells the two apart.
             EXPECT_GT(Dot(Vec3(p.x, p.y, 0), d), 0);  // leaning outwards
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fx = Make([&](ParticleEffect& e) {
            e.bursts({{0, 100}});
            e.shape() = c.shape;
        });
        world.Frame(kFrame);
        ASSERT_EQ(fx->particleCount(), 100);
        // Undo the single step of flight each particle has made.
        for (int i = 0; i < 100; ++i) {
            // Dividing by the speed leaves a unit direction. The case sets no start speed, so this
            // relies on the default being other than zero.
            Vec3 v = fx->velocities()[i];
            c.check(fx->positions()[i], v / v.magnitude());
        }
        world.Destroy(fx->sceneObject());
        world.Frame(kFrame);
    }
}
