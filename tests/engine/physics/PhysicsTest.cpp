/*
 * Checks the physics queries (rays, line casts and overlaps) and the rigid-body simulation against
 * shapes whose distances can be worked out by hand. The test fixture gives each test its own
 * World, and its helpers place colliders there. The static Physics calls then search them without
 * being handed that world. Query tests mostly run no frame, because a query must already see the
 * latest transform, layer, size and enabled state. Simulation tests advance the world in steps of
 * 1/60 s and read the results back from the transforms and bodies. Where cases share a world, each
 * one disables or destroys what it built before the next begins.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

// Compares axis by axis, so eps bounds each component rather than the length of the difference.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Layer n becomes bit n, so {16, 31} gives 0x80010000. The shifted 1 is unsigned because layer 31
// needs the top bit. Layers must lie in 0 to 31, as a wider shift is undefined.
LayerMask Bits(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.bits |= 1u << l;
    return m;
}

class PhysicsTest : public ::testing::Test {
protected:
    // The world member is already constructed when this runs, but no object exists yet. It runs
    // once per test, so registration is repeated within one process.
    void SetUp() override { RegisterPhysicsTypes(); }

    // Sets layer and position before adding the component, so the collider joins an object that
    // already stands in its final place. The pointer is for use only until the object is
    // destroyed; callers don't delete it.
    template <class T>
    T* Make(Vec3 position, int layer = 0, const char* name = "collider") {
        SceneObject* o = world.CreateObject(name);
        o->layer(layer);
        o->transform()->position(position);
        return o->AddComponent<T>();
    }
    // Size is the full edge length: a unit box at z = 5.5 has its near face at z = 5, which is
    // where the expected distances below come from. It is set after the component is added, so the
    // size setter is exercised too.
    BoxCollider* Box(Vec3 position, Vec3 size = Vec3::one(), int layer = 0) {
        auto* b = Make<BoxCollider>(position, layer);
        b->size(size);
        return b;
    }
    SphereCollider* Sphere(Vec3 position, float radius, int layer = 0) {
        auto* s = Make<SphereCollider>(position, layer);
        s->radius(radius);
        return s;
    }
    // Copies out only the n entries that the query reports as written. At most 32 colliders can
    // come back, far more than these scenes hold.
    std::vector<Collider*> OverlapSphere(Vec3 c, float r, LayerMask mask = kAllLayers) {
        std::array<Collider*, 32> buf{};
        int n = Physics::OverlapSphere(c, r, buf, mask);
        return {buf.begin(), buf.begin() + n};
    }
    // Turns a miss into nullptr, so that hit is read only after a successful cast.
    Collider* RayHit(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance, LayerMask mask = kAllLayers) {
        RaycastHit hit;
        return Physics::Raycast(origin, direction, hit, maxDistance, mask) ? hit.collider : nullptr;
    }
    // Steps frames until the body sleeps; returns the simulated seconds taken, or -1.
    float StepUntilAsleep(Rigidbody* body, float limit) {
        // Counts frames from 1 and checks after each step, so even a body asleep after the first
        // frame gives 1/60. Success is therefore greater than 0, which is what callers test for. A
        // limit of 4 allows 240 frames.
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            world.Frame(1.0f / 60);
            if (body->IsSleeping()) return frame / 60.0f;
        }
        return -1;
    }

    // Built and torn down with the fixture, so no collider survives into another test.
    World world;
};

TEST_F(PhysicsTest, RayFindsABoxOnlyWithinItsLimit) {
    struct Case {
        float nearFace;
        bool found;
    } cases[] = {{199, true}, {201, false}};
    for (auto& c : cases) {
        BoxCollider* box = Box({0, 0, c.nearFace + 0.5f});
        RaycastHit hit;
        // The direction has length 2. If that length scaled the limit, the ray would reach 400 and
        // find the face at 201, so the second case shows that the limit and the reported distance
        // are in world units.
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 200), c.found) << c.nearFace;
        if (c.found) {
            EXPECT_EQ(hit.collider, box);
            EXPECT_NEAR(hit.distance, c.nearFace, 1e-2f);
            ExpectNear(hit.point, {0, 0, c.nearFace}, 1e-2f);
            ExpectNear(hit.normal, {0, 0, -1}, 1e-2f);  // Bullet's ray-versus-convex test is approximate
        }
        // Both cases share one line of fire. Left enabled, the box at 199 would be hit by the
        // second ray, which must find nothing.
        box->enabled(false);
    }
}

TEST_F(PhysicsTest, CastsReportTheClosestHitAndBreakTiesByCreation) {
    BoxCollider* nearBox = Box({0, 0, 5.5f});
    Box({0, 0, 10.5f});
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nearBox);
    RaycastHit hit;
    // The farther box spans z = 10 to 11, so a line starting at 20 meets its back face after 9.
    // The same two boxes thus give a different closest hit depending on the direction.
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit));  // from the far side
    EXPECT_NEAR(hit.distance, 9, 1e-2f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.9f}, hit));  // stops short

    // Two boxes with the same face: the first created wins, whichever joined the simulation last.
    BoxCollider* first = Box({3, 0, 5.5f});
    BoxCollider* second = Box({3, 0, 5.5f});
    EXPECT_EQ(RayHit({3, 0, 0}, Vec3::forward()), first);
    // Taking the first box out and putting it back makes it the latest to join. It must still win
    // the tie, so the order has to come from creation and not from insertion.
    first->enabled(false);
    EXPECT_EQ(RayHit({3, 0, 0}, Vec3::forward()), second);
    first->enabled(true);
    EXPECT_EQ(RayHit({3, 0, 0}, Vec3::forward()), first);
}

// The box spans -5 to 5 on each axis, so a proper ray from z = -20 would hit it at 15. Each miss
// here is therefore due to the argument under test: zero direction, zero or negative length, or
// equal end points.
TEST_F(PhysicsTest, DegenerateQueriesFindNothing) {
    Box({0, 0, 0}, {10, 10, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, Vec3::forward(), hit, 0));
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, Vec3::forward(), hit, -5));
    EXPECT_FALSE(Physics::Linecast({0, 0, -20}, {0, 0, -20}, hit));
    std::array<Collider*, 4> buf{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1, buf), 0);
    // A single negative half extent is enough to make the box match nothing.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {-1, 1, 1}, Quat::identity(), buf), 0);
    // The sphere lies inside the box, yet the result is 0: the return value counts the entries
    // written, not the colliders that match.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, std::span<Collider*>()), 0);
    // A capsule whose ends meet is a sphere.
    EXPECT_EQ(Physics::OverlapCapsule({0, 0, 5.5f}, {0, 0, 5.5f}, 1, buf), 1);
}

// The front faces stand at z = 1.5, 3.5 and 5.5, so a ray returns the nearest box whose layer is
// in the mask. Masking out layer 0 must let the ray pass through that box to the next one.
TEST_F(PhysicsTest, LayerMasksSelectLayersAcrossAll32Bits) {
    // Boxes in a row along the ray on layers 0, 16 and 31, nearest first.
    BoxCollider* l0 = Box({0, 0, 2}, Vec3::one(), 0);
    BoxCollider* l16 = Box({0, 0, 4}, Vec3::one(), 16);
    BoxCollider* l31 = Box({0, 0, 6}, Vec3::one(), 31);
    struct Case {
        LayerMask mask;
        Collider* rayHit;
        std::vector<Collider*> overlaps;
    } cases[] = {
        {kAllLayers, l0, {l0, l16, l31}},
        {Bits({31}), l31, {l31}},
        {Bits({16, 31}), l16, {l16, l31}},
        {Bits({1, 2, 30}), nullptr, {}},
        {LayerMask{}, nullptr, {}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward(), 100, c.mask), c.rayHit) << c.mask.bits;
        std::array<Collider*, 8> buf{};
        // Half extents, not full sizes: z runs from 1 to 7 and takes in all three boxes, which
        // reach from 1.5 to 6.5. Only the mask then decides what is reported.
        int n = Physics::OverlapBox({0, 0, 4}, {1, 1, 3}, Quat::identity(), buf, c.mask);
        EXPECT_EQ(std::vector<Collider*>(buf.begin(), buf.begin() + n), c.overlaps) << c.mask.bits;
    }
    // A layer change is seen by the next query, with nothing moved.
    l0->sceneObject()->layer(31);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward(), 100, Bits({31})), l0);
}

// Expected lists are in creation order and compared as whole vectors, so a duplicate, a missing
// collider or a changed order fails alike.
TEST_F(PhysicsTest, OverlapsReportEachColliderOnceInIdOrder) {
    // A ground mesh of two triangles: a sphere over their shared edge touches both.
    auto* ground = Make<MeshCollider>({0, 0, 0});
    // The triangles share the edge from corner 0 to corner 2, which passes through the origin
    // under the query shapes. A query that reported each touched triangle would list the ground
    // twice.
    ground->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    BoxCollider* box = Box({1, 0.5f, 0});
    SphereCollider* sphere = Sphere({-1, 0.5f, 0}, 0.5f);
    auto* capsule = Make<CapsuleCollider>({0, 0.5f, 1});
    capsule->direction(CapsuleDirection::X);
    capsule->height(3);
    Sphere({0, 0.5f, 4}, 0.5f);  // out of reach of every query below

    std::vector<Collider*> all = {ground, box, sphere, capsule};
    EXPECT_EQ(OverlapSphere({0, 0.5f, 0}, 1.2f), all);
    std::array<Collider*, 8> buf{};
    int n = Physics::OverlapCapsule({-2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 0.6f, buf);
    EXPECT_EQ(std::vector<Collider*>(buf.begin(), buf.begin() + n), all);
    // The box spans y = -0.1 to 1.1, so it dips just below the ground plane. In z it reaches 1.1,
    // well short of the far sphere, which starts at 3.5.
    n = Physics::OverlapBox({0, 0.5f, 0.5f}, {1.2f, 0.6f, 0.6f}, Quat::identity(), buf);
    EXPECT_EQ(std::vector<Collider*>(buf.begin(), buf.begin() + n), all);

    // A small buffer keeps the lowest ids.
    std::array<Collider*, 2> small{};
    // Four colliders match but only two fit, so the count is 2 and not 4. Truncation must come
    // after ordering, or the kept pair would depend on the search order.
    ASSERT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.2f, small), 2);
    EXPECT_EQ(small[0], ground);
    EXPECT_EQ(small[1], box);
}

// The three targets stand 10 apart, so a query can meet at most one of them. The cases sit just
// inside or just outside a surface, where a test against rough bounds would give a different
// answer for some of them.
TEST_F(PhysicsTest, OverlapsFollowTheShapesExactly) {
    SphereCollider* ball = Sphere({0, 0, 0}, 0.5f);
    auto* rod = Make<CapsuleCollider>({10, 0, 0});  // along X, ends at x = 8 and 12
    rod->direction(CapsuleDirection::X);
    rod->radius(0.5f);
    rod->height(4);
    BoxCollider* crate = Box({20, 0, 0}, {2, 2, 2});
    using Query = std::function<int(std::span<Collider*>)>;
    // The returned functions capture by value because they are stored in the case table and run
    // after this call has ended.
    auto sphereAt = [](Vec3 p, float r) -> Query { return [=](auto out) { return Physics::OverlapSphere(p, r, out); }; };
    auto boxAt = [](Vec3 p, Quat q) -> Query {
        return [=](auto out) { return Physics::OverlapBox(p, {0.5f, 0.5f, 0.5f}, q, out); };
    };
    // Traced numbers: the ball and a query of radius 1 touch up to 1.5, between 1.49 and 1.51. At
    // the rod's end, 12.15 - 0.2 is 11.95, inside 12, while 12.25 - 0.2 is 12.05. The crossing
    // capsule has both ends outside the crate, so testing its ends alone would miss. Turning the
    // box by 45 degrees extends its reach from 0.5 to about 0.707: 21.65 - 0.707 is 20.94, past
    // the crate's face at 21, but 21.65 - 0.5 is 21.15.
    struct Case {
        const char* what;
        Query query;
        Collider* expected;
    } cases[] = {
        {"sphere just touching a sphere", sphereAt({1.49f, 0, 0}, 1), ball},
        {"sphere just clear of a sphere", sphereAt({1.51f, 0, 0}, 1), nullptr},
        {"sphere at a capsule's cap", sphereAt({12.15f, 0, 0}, 0.2f), rod},
        {"sphere just past a capsule's cap", sphereAt({12.25f, 0, 0}, 0.2f), nullptr},
        {"sphere just beside a capsule", sphereAt({10, 0.75f, 0}, 0.2f), nullptr},
        {"capsule whose segment crosses a box",
         [](auto out) { return Physics::OverlapCapsule({20.9f, 0, -5}, {20.9f, 0, 5}, 0.2f, out); }, crate},
        {"turned box reaching a box with its edge", boxAt({21.65f, 0, 0}, Quat::Euler(0, 45, 0)), crate},
        {"unturned box short of the same box", boxAt({21.65f, 0, 0}, Quat::identity()), nullptr},
    };
    for (auto& c : cases) {
        std::array<Collider*, 4> buf{};
        int n = c.query(buf);
        EXPECT_EQ(n, c.expected ? 1 : 0) << c.what;
        // Reads the first slot only when something was written, so a miss is reported once, by the
        // count.
        if (n == 1) {
            EXPECT_EQ(buf[0], c.expected) << c.what;
        }
    }
}

// A collider is found only while it is enabled and its object is active. The two switches are
// flipped separately and then together, to show that neither overrides the other.
TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreNotFound) {
    BoxCollider* box = Box({0, 0, 5});
    box->enabled(false);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nullptr);
    EXPECT_TRUE(OverlapSphere({0, 0, 5}, 1).empty());
    box->enabled(true);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), box);

    box->sceneObject()->SetActive(false);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nullptr);
    box->sceneObject()->SetActive(true);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), box);

    // A collider disabled while inactive stays out when its object comes back.
    box->sceneObject()->SetActive(false);
    box->enabled(false);
    box->sceneObject()->SetActive(true);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nullptr);

    // The first box is still alive but disabled, so it neither blocks this ray nor counts. That is
    // why the collider count must be 0 once this one is gone. The checks come after a frame, so
    // they say nothing about the moment right after Destroy.
    BoxCollider* doomed = Box({0, 0, 8});
    world.Destroy(doomed->sceneObject());
    world.Frame(1.0f / 60);
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nullptr);
    EXPECT_EQ(world.System<PhysicsWorld>().colliderCount(), 0u);
}

// No frame runs in this test, so each query has to pick up the changed transforms by itself.
TEST_F(PhysicsTest, MovedCollidersAreFoundAtTheirNewPlaceWithoutAStep) {
    BoxCollider* box = Box({0, 0, 5});
    ASSERT_EQ(RayHit({0, 0, 0}, Vec3::forward()), box);
    box->transform()->position({10, 0, 5});
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), nullptr);
    EXPECT_EQ(RayHit({10, 0, 0}, Vec3::forward()), box);
    // The tiny sphere lies wholly inside the box, so containment counts as overlap, not just a
    // crossing of surfaces.
    EXPECT_EQ(OverlapSphere({10, 0, 5}, 0.1f), std::vector<Collider*>{box});

    // Through a parent: the box's own transform is untouched.
    SceneObject* parent = world.CreateObject("parent");
    box->transform()->SetParent(parent->transform());
    parent->transform()->position({0, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 3, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    // The centre offset, the scale and the rotation all apply.
    box->center({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast({10, 3, 0}, Vec3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-2f);
    // The centre ends at z = 10 + 2 = 12 and the half width is 1, hence the expected 11.
    parent->transform()->localScale({2, 2, 2});  // box at (20, 3, 10), 2 wide, centre 2 further on
    ASSERT_TRUE(Physics::Raycast({20, 3, 0}, Vec3::forward(), hit));
    EXPECT_NEAR(hit.distance, 11, 1e-2f);
    parent->transform()->localScale(Vec3::one());
    box->transform()->rotation(Quat::Euler(0, 90, 0));  // the centre now lies along +X: x 10.5 to 11.5
    EXPECT_EQ(RayHit({10, 3, 0}, Vec3::forward()), nullptr);
    ASSERT_TRUE(Physics::Raycast({11, 3, 0}, Vec3::forward(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
}

// The cases share one ground, whose top is at y = 0, and run one after another in the same world.
TEST_F(PhysicsTest, FallingBodiesComeToRestOnTheGround) {
    struct Case {
        const char* what;
        void (*build)(SceneObject* o);
        float restHeight;  // of the object's origin above the ground's top
    } cases[] = {
        {"coin-sized box", [](SceneObject* o) { o->AddComponent<BoxCollider>()->size({0.3f, 0.05f, 0.3f}); }, 0.025f},
        {"ball", [](SceneObject* o) { o->AddComponent<SphereCollider>()->radius(0.15f); }, 0.15f},
        {"box carrying a second collider",
         [](SceneObject* o) {
             o->AddComponent<BoxCollider>()->size({0.3f, 0.05f, 0.3f});
             // The ball reaches 0.05 below the origin, the box only 0.025. Resting at 0.025
             // therefore shows that the body takes its shape from the first collider alone.
             o->AddComponent<SphereCollider>()->radius(0.05f);
         },
         0.025f},
    };
    Box({0, -0.5f, 0}, {20, 1, 20});
    for (auto& c : cases) {
        SceneObject* o = world.CreateObject(c.what);
        // Dropped tilted, so the body has to settle onto a flat side before its height can match.
        o->transform()->SetPositionAndRotation({0, 2, 0}, Quat::Euler(30, 10, 20));
        c.build(o);
        auto* body = o->AddComponent<Rigidbody>();
        body->mass(0.05f);
        body->velocity({0.5f, 0, 0});

        world.Frame(1.0f / 60);
        EXPECT_LT(o->transform()->position().y, 2.0f) << c.what;  // the transform follows the body
        float rested = StepUntilAsleep(body, 4.0f);
        EXPECT_GT(rested, 0) << c.what << " did not rest within 4 s";
        EXPECT_NEAR(o->transform()->position().y, c.restHeight, 0.02f) << c.what;
        EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-3f) << c.what;

        // At rest nothing is written back, so nothing counts as moved.
        std::uint64_t epoch = Transform::changeEpoch();
        for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
        EXPECT_EQ(Transform::changeEpoch(), epoch) << c.what;
        EXPECT_TRUE(body->IsSleeping()) << c.what;
        // Clears the ground before the next body falls onto the same spot.
        world.Destroy(o);
        world.Frame(1.0f / 60);
    }
}

// A coin dropped on a plank lying on the ground: it stops on the plank unless it keeps out of other
// simulated bodies, and a kinematic plank stops it either way.
TEST_F(PhysicsTest, ABodyThatAvoidsBodiesPassesThroughSimulatedOnesOnly) {
    struct Case {
        const char* what;
        bool coinMeetsBodies;
        bool plankKinematic;
        float restHeight;  // of the coin's centre
    } cases[] = {
        {"meets bodies", true, false, 0.3f + 0.025f},
        {"avoids bodies", false, false, 0.025f},
        {"avoids bodies, kinematic plank", false, true, 0.3f + 0.025f},
    };
    Box({0, -0.5f, 0}, {20, 1, 20});
    for (auto& c : cases) {
        BoxCollider* plank = Box({0, 0.15f, 0}, {4, 0.3f, 4});
        auto* plankBody = plank->sceneObject()->AddComponent<Rigidbody>();
        plankBody->mass(5);
        plankBody->isKinematic(c.plankKinematic);
        BoxCollider* coin = Box({0, 2, 0}, {0.3f, 0.05f, 0.3f});
        auto* body = coin->sceneObject()->AddComponent<Rigidbody>();
        body->mass(0.05f);
        body->collidesWithBodies(c.coinMeetsBodies);
        // (A body on a kinematic one never sleeps: Bullet keeps it awake for the kinematic's sake.)
        for (int i = 0; i < 180; ++i) world.Frame(1.0f / 60);
        EXPECT_NEAR(coin->transform()->position().y, c.restHeight, 0.02f) << c.what;
        world.Destroy(plank->sceneObject());
        world.Destroy(coin->sceneObject());
        world.Frame(1.0f / 60);
    }

    // Switched off on a body already resting on the plank, it takes effect at once: the coin drops
    // through to the ground.
    BoxCollider* plank = Box({0, 0.15f, 0}, {4, 0.3f, 4});
    plank->sceneObject()->AddComponent<Rigidbody>()->mass(5);
    BoxCollider* coin = Box({0, 1, 0}, {0.3f, 0.05f, 0.3f});
    auto* body = coin->sceneObject()->AddComponent<Rigidbody>();
    body->mass(0.05f);
    ASSERT_GT(StepUntilAsleep(body, 4.0f), 0);
    EXPECT_NEAR(coin->transform()->position().y, 0.325f, 0.02f);
    // The body is asleep here, so the switch must also wake it. If it didn't, the next wait would
    // succeed after one frame, and only the height check would reveal it.
    body->collidesWithBodies(false);
    EXPECT_GT(StepUntilAsleep(body, 4.0f), 0);
    EXPECT_NEAR(coin->transform()->position().y, 0.025f, 0.02f);
}

// With gravity and drag off, nothing changes the velocity, so 60 frames at 3 units per second move
// the ball exactly 3 units.
TEST_F(PhysicsTest, RigidBodyVelocityAndPositionDriveTheBody) {
    auto* ball = Make<SphereCollider>({0, 10, 0});
    auto* body = ball->sceneObject()->AddComponent<Rigidbody>();
    body->useGravity(false);
    body->drag(0);
    body->velocity({3, 0, 0});
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    ExpectNear(body->position(), {3, 10, 0}, 1e-2f);
    ExpectNear(body->velocity(), {3, 0, 0}, 1e-3f);

    // A paused world (time scale 0) moves nothing.
    world.timeScale(0);
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    ExpectNear(body->position(), {3, 10, 0}, 1e-2f);
    world.timeScale(1);

    body->position({-20, 10, 0});  // a teleport that the next query already sees
    EXPECT_EQ(OverlapSphere({-20, 10, 0}, 0.1f), std::vector<Collider*>{ball});
    world.Frame(1.0f / 60);
    // The teleport keeps the velocity: one frame later the ball has moved on by 3/60 = 0.05, to x
    // = -19.95.
    ExpectNear(body->position(), {-20 + 3.0f / 60, 10, 0}, 1e-2f);

    // A velocity given while the object is inactive applies once it is simulated.
    SceneObject* o = world.CreateObject("later");
    o->SetActive(false);
    o->AddComponent<SphereCollider>();
    auto* later = o->AddComponent<Rigidbody>();
    later->useGravity(false);
    later->velocity({0, 0, 6});
    o->SetActive(true);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(o->transform()->position().z, 0.1f, 1e-2f);
}

// A kinematic body and one of mass 0 must behave alike: no falling during half a second, and a
// transform that is set by hand is obeyed.
TEST_F(PhysicsTest, KinematicAndWeightlessBodiesFollowTheirTransforms) {
    for (bool kinematic : {true, false}) {
        auto* box = Box({0, 5, 0});
        auto* body = box->sceneObject()->AddComponent<Rigidbody>();
        if (kinematic)
            body->isKinematic(true);
        else
            body->mass(0);
        for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
        ExpectNear(box->transform()->position(), {0, 5, 0});
        box->transform()->position({0, 5, 3});
        EXPECT_EQ(RayHit({0, 5, 0}, Vec3::forward()), box);
        // Both rounds use the same place, so the first box has to be gone before the second is
        // made.
        world.Destroy(box->sceneObject());
        world.Frame(1.0f / 60);
    }
}

// Shows two ways of losing support: the ground being disabled, then the floor being moved through
// its transform. The crate must be asleep before each, or finding it awake would prove nothing.
// The lower floor's top is at -10, so the crate comes to rest at -9.5.
TEST_F(PhysicsTest, ASleepingBodyWakesWhenItsGroundLeavesOrMoves) {
    BoxCollider* ground = Box({0, -0.5f, 0}, {4, 1, 4});
    BoxCollider* floor = Box({0, -10.5f, 0}, {20, 1, 20});
    auto* crate = Box({0, 0.5f, 0});
    auto* body = crate->sceneObject()->AddComponent<Rigidbody>();
    ASSERT_GT(StepUntilAsleep(body, 4), 0);

    ground->enabled(false);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(body->IsSleeping());
    ASSERT_GT(StepUntilAsleep(body, 6), 0);
    EXPECT_NEAR(crate->transform()->position().y, -9.5f, 0.02f);

    // The lower floor slides away under the resting crate.
    floor->transform()->position({100, -10.5f, 0});
    world.Frame(1.0f / 60);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(PhysicsTest, ABodyWithoutAColliderWaitsForOne) {
    SceneObject* o = world.CreateObject("body");
    o->transform()->position({0, 5, 0});
    auto* body = o->AddComponent<Rigidbody>();
    world.Frame(1.0f / 60);
    EXPECT_EQ(body->collider(), nullptr);
    ExpectNear(o->transform()->position(), {0, 5, 0});

    auto* mesh = o->AddComponent<MeshCollider>();  // meshes never carry a body
    EXPECT_EQ(body->collider(), nullptr);
    auto* box = o->AddComponent<BoxCollider>();
    EXPECT_EQ(body->collider(), box);
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_EQ(mesh->attachedRigidbody(), nullptr);
    world.Frame(1.0f / 60);
    EXPECT_LT(o->transform()->position().y, 5.0f);

    // Turning the object off and on makes the body choose its collider again with two candidates
    // present. The choice must not depend on which one becomes active first.
    o->AddComponent<SphereCollider>();
    body->sceneObject()->SetActive(false);
    body->sceneObject()->SetActive(true);
    EXPECT_EQ(body->collider(), box);  // still the first collider after reactivation
}

// The refused meshes have an index count that isn't a multiple of 3, an index equal to the vertex
// count, and a negative index. CheckMesh returns something empty for a good mesh, and SetMesh must
// agree with it by throwing exactly when it doesn't.
TEST_F(PhysicsTest, BadMeshesAreRefused) {
    struct Case {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        bool ok;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, true},
        {{}, {}, true},  // empty: finds nothing
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, false},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, false},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}, false},
    };
    auto* mesh = Make<MeshCollider>({0, 0, 0});
    for (auto& c : cases) {
        EXPECT_EQ(MeshCollider::CheckMesh(c.vertices, c.indices).empty(), c.ok);
        if (c.ok)
            EXPECT_NO_THROW(mesh->SetMesh(c.vertices, c.indices));
        else
            EXPECT_THROW(mesh->SetMesh(c.vertices, c.indices), std::invalid_argument);
    }
    // The empty mesh replaced the first triangle, and the three refusals came after it. A refusal
    // that had already stored its vertices or indices could leave something here for the ray to
    // hit.
    EXPECT_EQ(RayHit({0.2f, 1, 0.2f}, Vec3::down()), nullptr);  // the empty mesh stayed
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, Vec3::down(), hit));
    // The corners are wound so that the cross product of the edges, (1, 0, 0) x (0, 0, 1), points
    // down. The reported normal is up because the ray comes from above.
    ExpectNear(hit.normal, Vec3::up());  // facing the ray whatever the winding
    EXPECT_EQ(OverlapSphere({0.2f, 0.1f, 0.2f}, 0.2f), std::vector<Collider*>{mesh});
}

}  // namespace

// Colliders of one primitive and size hold one shape between them; a collider that changes size or
// sits under a scale gets its own, and each is still found at its own size.
TEST_F(PhysicsTest, CollidersOfOneSizeShareAShapeUntilOneChanges) {
    auto& physics = world.System<PhysicsWorld>();
    // Each capsule passes through its default size on the way to this one. A count of 1 afterwards
    // means that no intermediate size is still counted.
    auto capsule = [&](float x) {
        auto* c = Make<CapsuleCollider>({x, 0, 5});
        c->radius(0.5f);
        c->height(2);
        return c;
    };
    CapsuleCollider* a = capsule(0);
    CapsuleCollider* b = capsule(2);
    CapsuleCollider* c = capsule(4);
    EXPECT_EQ(physics.shapeCount(), 1u);

    b->radius(1);
    c->transform()->localScale({2, 2, 2});
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), a);  // syncs the scale
    EXPECT_EQ(physics.shapeCount(), 3u);
    // The axes stand at z = 5, and b and c both have an effective radius of 1: b by its setter, c
    // by 0.5 times its scale of 2. Off-centre probes check the curvature: 0.7 to the side of b
    // gives 5 - sqrt(0.51), about 4.29. The probe at 0.6 passes between a, which ends at 0.5, and
    // b, which starts at 1.
    struct Probe {
        float x;
        Collider* hit;
        float distance;
    } probes[] = {{0, a, 4.5f},  {0.6f, nullptr, 0},  {2, b, 4}, {2.7f, b, 5 - std::sqrt(1 - 0.49f)},
                  {4, c, 4}, {4.9f, c, 5 - std::sqrt(1 - 0.81f)}};
    for (auto& p : probes) {
        RaycastHit hit;
        bool found = Physics::Raycast({p.x, 0, 0}, Vec3::forward(), hit, 100, kAllLayers);
        ASSERT_EQ(found, p.hit != nullptr) << p.x;
        if (!found) continue;
        EXPECT_EQ(hit.collider, p.hit) << p.x;
        EXPECT_NEAR(hit.distance, p.distance, 1e-2f) << p.x;
    }

    b->radius(0.5f);  // back to the shared one
    EXPECT_EQ(RayHit({0, 0, 0}, Vec3::forward()), a);
    // b has the size of a again and shares its shape, while c keeps its own because of the scale.
    EXPECT_EQ(physics.shapeCount(), 2u);
    for (auto* gone : {a, b, c}) Destroy(gone->sceneObject());
    world.Frame(1.0f / 60);
    EXPECT_EQ(physics.shapeCount(), 0u);
}
