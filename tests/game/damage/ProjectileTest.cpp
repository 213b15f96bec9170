/*
 * Checks the launch and drag arithmetic on bare vectors, then flies projectiles through a small
 * world to see what they strike. Each flight test builds a projectile from JSON text with Make,
 * gives it a velocity and steps the world with Run or Frame. Outcomes are read from the receiver's
 * recorded hits, the impact effect and the shot reference, which tests false once the projectile
 * is destroyed. A second Make points shot at the new projectile, so the fate of the first has to
 * be checked before that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/services/FxService.h"
#include "game/damage/BallisticsExtension.h"
#include "game/damage/DamageTypes.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/damage/PhysicExtension.h"
#include "game/damage/Projectile.h"

using namespace Engine;
using Client::Weapon::BallisticsExtension;
using Client::Weapon::PhysicExtension;
using Client::Weapon::Projectile;

namespace {

constexpr float kDt = 1.0f / 60;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Compares axis by axis, so eps bounds each component and not the distance between the two points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Hit {
    int damage;
    Object* source;
};

// Records the calls in order, which lets a test tell a single hit from repeated ones. The source
// pointer is not owned and serves only for comparison.
class DamageReceiver : public Component, public Client::Weapon::IProjectileCollisionHandler {
public:
    void TakeDamage(int damage, Object* source) override { hits.push_back({damage, source}); }
    std::vector<Hit> hits;
};

TEST(BallisticsExtensionTest, LaunchVelocityReachesTheTargetAfterTheDuration) {
    const Vec3 g{0, -9.81f, 0};
    // Covering 10 units in 1 s takes 10 along x, and the fall of 9.81 * 1 * 1 / 2 = 4.905 is
    // cancelled by the same speed upwards.
    ExpectNear(BallisticsExtension::GetVelocity({0, 0, 0}, {10, 0, 0}, g, 1), {10, 4.905f, 0});
    // The last argument is the time along the path: equal to the duration it gives the target, at
    // zero the start.
    ExpectNear(BallisticsExtension::LerpTrajectory({1, 2, 3}, {7, -1, 20}, g, 0.8f, 0.8f), {7, -1, 20});
    ExpectNear(BallisticsExtension::LerpTrajectory({1, 2, 3}, {7, -1, 20}, g, 0.8f, 0), {1, 2, 3});
}

// A plain division by the duration would give 0/0 for the first pair of points and 5/0 for the
// second. NaN is listed apart because it compares false with everything, so a guard such as
// duration <= 0 does not catch it.
TEST(BallisticsExtensionTest, ZeroNegativeOrNanDurationsGiveFiniteVelocities) {
    const Vec3 g{0, -9.81f, 0};
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_TRUE(Finite(BallisticsExtension::GetVelocity({0, 0, 0}, {0, 0, 0}, g, duration))) << duration;
        EXPECT_TRUE(Finite(BallisticsExtension::GetVelocity({0, 0, 0}, {5, 0, 0}, g, duration))) << duration;
    }
}

TEST(PhysicExtensionTest, DragSlowsTowardsZeroWithoutPassingIt) {
    ExpectNear(PhysicExtension::Vector3Drag({10, 0, 0}, 0.5f, 0.1f), {9.5f, 0, 0});
    ExpectNear(PhysicExtension::Vector3Drag({0, 3, 4}, 1, 2), {0, 0, 0});
    ExpectNear(PhysicExtension::Vector3Drag({0, 0, 0}, 1, 0.1f), {0, 0, 0});
}

// A box at z = 10 with a damage receiver, an effects service with one impact effect, and
// projectiles built from content text.
class ProjectileTest : public ::testing::Test {
protected:
    // The types are registered before anything else because Make names its component in text, and
    // content can only build a type it knows.
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterFxTypes();
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterBattlefieldTypes();
        Client::RegisterDamageTypes();
        Log::StartCapture();

        SceneObject* fx = world.CreateObject("FxService");
        // Kept inactive until the impact child exists, so that the service is switched on with its
        // effect already below it.
        fx->SetActive(false);
        service = fx->AddComponent<Client::Game::FxService>();
        impact = world.CreateObject("impact", fx->transform())->AddComponent<ParticleEffect>();
        // An effect that played from its creation would already be emitting before any hit, and
        // the isEmitting check would prove nothing.
        impact->playOnCreation(false);
        fx->SetActive(true);
        SharedLink::AddLink(service);

        target = world.CreateObject("Target");
        target->transform()->position({0, 0, 10});
        // Centred on z = 10 and 1 deep, the box spans z from 9.5 to 10.5 and reaches 2 units to
        // each side of the flight line.
        target->AddComponent<BoxCollider>()->size({4, 4, 1});
        receiver = target->AddComponent<DamageReceiver>();
    }
    void TearDown() override {
        // TearDown runs before the world member is destroyed, so the link is removed while the
        // service still exists and cannot dangle into the next test.
        SharedLink::DelLink(service);
        Log::StopCapture();
    }

    // The fields are pasted straight after the type, so they must be empty or begin with a comma.
    // The returned pointer is not owning and is dead once the projectile is destroyed; after a
    // flight that may end, ask shot instead.
    Projectile* Make(const std::string& fields, Vec3 position = {0, 0, 0}) {
        auto roots = Content::BuildFromText(R"({"objects": [{"name": "Shot", "position": [)" +
                                                std::to_string(position.x) + "," + std::to_string(position.y) + "," +
                                                std::to_string(position.z) + R"(], "components": [{"type": "Projectile")" +
                                                fields + "}]}]}",
                                            "templates/shot.json");
        SceneObject* o = world.Attach(std::move(roots.at(0)));
        shot = o;
        return o->GetComponent<Projectile>();
    }
    // Runs whole frames while the summed time is below the wanted one, so the last frame may
    // overshoot by up to dt.
    void Run(float seconds, float dt = kDt) {
        for (float t = 0; t < seconds; t += dt) world.Frame(dt);
    }

    // Members are destroyed in reverse order, so shot lets go of its object before the world goes.
    // The raw pointers below are to things inside this world.
    World world;
    Client::Game::FxService* service = nullptr;
    ParticleEffect* impact = nullptr;
    SceneObject* target = nullptr;
    DamageReceiver* receiver = nullptr;
    Ref<SceneObject> shot;
};

TEST_F(ProjectileTest, SetVelocityToPointWithZeroDurationStaysFinite) {
    Projectile* p = Make("");
    p->SetVelocityToPoint({0, 0, 0}, 0.5f);  // the point it stands on
    EXPECT_TRUE(Finite(p->velocity()));
    p->SetVelocityToPoint({0, 0, 10}, 0);  // no flight time at all
    EXPECT_TRUE(Finite(p->velocity()));
    // A frame is run as well, because a bad velocity reaches the position only once the move step
    // has used it.
    world.Frame(kDt);
    EXPECT_TRUE(Finite(shot->transform()->position()));
}

TEST_F(ProjectileTest, FlightTimeGrowsWithDistance) {
    // The target box stands across this path at z = 10. With an empty mask the shot passes through
    // it instead of ending there.
    Projectile* p = Make(R"(, "_layerMask": [])");
    // That is 40 units a second, or 0.67 a frame, so the tolerance of 0.05 below also pins the
    // flight to 30 frames.
    p->SetVelocityToPoint({0, 0, 20}, 0.5f);  // 20 units: half a second
    Run(0.5f);
    // The move step updates velocity before position, so the arc sags by about g * dt * t / 2.
    ExpectNear(shot->transform()->position(), {0, -0.04f, 20}, 0.05f);
}

struct MethodCase {
    const char* method;
    bool playsImpact;
};

class ProjectileHitTest : public ProjectileTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(ProjectileHitTest, AProjectileAimedAtABoxDamagesItOnceAndIsDestroyed) {
    Object source;
    Projectile* p = Make(std::string(R"(, "_layerMask": ["Default"], "_impactFxName": "impact", "_raycastMethod": ")") +
                         GetParam().method + "\"");
    p->damage(25);
    p->source(&source);
    p->SetVelocityToPoint({0, 0, 10}, 0.5f);
    // Much longer than the flight to the box, so a projectile that survived or struck twice would
    // be noticed.
    Run(1.0f);
    ASSERT_EQ(receiver->hits.size(), 1u);
    EXPECT_EQ(receiver->hits[0].damage, 25);
    EXPECT_EQ(receiver->hits[0].source, &source);
    EXPECT_FALSE(shot) << "destroyed on the hit";
    EXPECT_EQ(impact->isEmitting(), GetParam().playsImpact);
    if (GetParam().playsImpact) {
        // On the near face (z = 9.5), moved 0.1 back along the normal.
        EXPECT_NEAR(impact->transform()->position().z, 9.4f, 1e-3f);
    }
}

// The last argument names each case after its method. Test names may hold only letters, digits and
// underscores, so a method added here must keep to those.
INSTANTIATE_TEST_SUITE_P(BothMethods, ProjectileHitTest,
                         ::testing::Values(MethodCase{"Linecast", true}, MethodCase{"CapsuleOverlap", false}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(ProjectileTest, LinecastIgnoresLayersOutsideTheMaskAndDamagesOnlyTheColliderObject) {
    Projectile* p = Make(R"(, "_layerMask": ["UI"])");
    p->velocity({0, 0, 20});
    p->SetVelocityToPoint({0, 0, 10}, 0.5f);
    Run(1.0f);
    EXPECT_TRUE(receiver->hits.empty());
    EXPECT_TRUE(shot) << "flew on";

    // A receiver on the collider's parent is not the collider's own object.
    SceneObject* parent = world.CreateObject("Parent");
    auto* parentReceiver = parent->AddComponent<DamageReceiver>();
    SceneObject* child = world.CreateObject("Wall", parent->transform());
    child->transform()->position({0, 0, 30});
    child->AddComponent<BoxCollider>()->size({4, 4, 1});
    // Starts at z = 20, beyond the first box, so only the wall is in its way. The wall's near face
    // at 29.5 is reached after 9.5 / 20 = 0.475 s, well within the run.
    Projectile* q = Make(R"(, "_layerMask": ["Default"], "_gravity": [0, 0, 0])", {0, 0, 20});
    q->velocity({0, 0, 20});
    Run(1.0f);
    EXPECT_TRUE(parentReceiver->hits.empty());
    EXPECT_FALSE(shot) << "a hit without a receiver still destroys";
}

TEST_F(ProjectileTest, CapsuleKeepsDamagingAReceiverInsideItWhenNotDestroyed) {
    // At rest in the middle of the box and without gravity, the projectile overlaps it at every
    // check, so the hits count the checks.
    Projectile* p = Make(R"(, "_raycastMethod": "CapsuleOverlap", "_needDestroyOnCollision": false, "_gravity": [0, 0, 0])",
                         {0, 0, 10});
    p->velocity({0, 0, 0});
    Run(0.55f);  // checks after 0.1 s of flight each: five of them
    EXPECT_EQ(receiver->hits.size(), 5u);
    EXPECT_TRUE(shot);
}

TEST_F(ProjectileTest, ChecksRunAtMostOncePerFrameEveryTenthOfASecond) {
    Projectile* p = Make(R"(, "_raycastMethod": "CapsuleOverlap", "_needDestroyOnCollision": false, "_gravity": [0, 0, 0])",
                         {0, 0, 10});
    p->velocity({0, 0, 0});
    for (int frame = 1; frame <= 6; ++frame) world.Frame(0.04f);
    EXPECT_EQ(receiver->hits.size(), 2u) << "frames 3 and 6 (0.12 > 0.1, 0.02 carried)";
    // With the time carried over, this frame holds three whole intervals, yet only one more hit
    // may be added.
    world.Frame(0.35f);
    EXPECT_EQ(receiver->hits.size(), 3u) << "a long frame runs a single check";
}

TEST_F(ProjectileTest, LifetimeAndDistanceEndAFlight) {
    Make(R"(, "_lifetime": 0.5, "_layerMask": [])");
    Run(0.45f);
    EXPECT_TRUE(shot);
    Run(0.1f);
    EXPECT_FALSE(shot);

    // It goes from 3999 to 4001 in that frame. Having flown just two units, it can only be ended
    // by a limit on its position, not on the length of its path.
    Projectile* far = Make(R"(, "_layerMask": [], "_gravity": [0, 0, 0])", {3999, 0, 0});
    far->velocity({120, 0, 0});  // two units in one frame
    world.Frame(kDt);
    EXPECT_FALSE(shot);
}

}  // namespace
