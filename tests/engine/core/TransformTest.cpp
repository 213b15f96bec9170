#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

using namespace Engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesFollowTheAxisConventions) {
    // Yaw turns forward toward right; pitch turns forward downward; roll turns right toward up.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::right(), Vec3::up());
    // Roll first, then pitch, then yaw.
    Quat composed = Quat::AngleAxis(30, Vec3::up()) * Quat::AngleAxis(20, Vec3::right()) * Quat::AngleAxis(10, Vec3::forward());
    Quat e = Quat::Euler(20, 30, 10);
    EXPECT_LT(Angle(composed, e), 0.1f);
}

TEST(TransformTest, EulerAnglesReadBackWithinZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{20, 30, 10}, {20, 30, 10}},
        {{0, 360, 0}, {0, 0, 0}},
        {{45, 200, 300}, {45, 200, 300}},
    };
    for (auto& c : cases) {
        Vec3 got = Quat::Euler(c.in).eulerAngles();
        for (float v : {got.x, got.y, got.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        EXPECT_LT(Angle(Quat::Euler(got), Quat::Euler(c.out)), 0.1f);
        ExpectNear(got, c.out, 0.05f);
    }
}

TEST(TransformTest, LookRotationFacesTheDirection) {
    Vec3 d = Vec3{1, -1, 2}.normalized();
    Quat q = Quat::LookRotation(d);
    ExpectNear(q * Vec3::forward(), d);
    EXPECT_NEAR(Dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-5f);  // no roll
}

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    World world;
    SceneObject* parent = world.CreateObject("p");
    parent->transform()->localPosition({0, 0, 10});
    parent->transform()->localEulerAngles({0, 90, 0});
    parent->transform()->localScale({2, 2, 2});
    SceneObject* child = world.CreateObject("c", parent->transform());
    child->transform()->localPosition({0, 0, 1});
    ExpectNear(child->transform()->position(), {2, 0, 10});
    ExpectNear(child->transform()->forward(), Vec3::right());
    ExpectNear(parent->transform()->InverseTransformPoint({2, 0, 10}), {0, 0, 1});
    child->transform()->position({0, 0, 0});
    ExpectNear(child->transform()->localPosition(), {5, 0, 0});  // (0,0,-10) turned back and halved
    ExpectNear(child->transform()->TransformDirection(Vec3::forward()), Vec3::right());
}

// Degrees between two rotations, precise for tiny angles (unlike an acos of their dot product).
double RotationGap(Quat a, Quat b) {
    Quat d = a.inverse() * b;
    double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    return 2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / 3.14159265358979323846;
}

TEST(TransformTest, EulerAnglesReadBackNearThePoleRebuildTheSameRotation) {
    const float pitches[] = {89.0f, 89.5f, 89.74f, 89.9f, 89.99f, 89.999f, 90.001f, 90.3f, -89.9f, -89.99f, 269.8f};
    const Vec2 yawRolls[] = {{0, 30}, {45, -60}, {170, 10}, {-120, 85}};
    for (float pitch : pitches)
        for (Vec2 yr : yawRolls) {
            Quat q = Quat::Euler(pitch, yr.x, yr.y);
            Vec3 back = q.eulerAngles();
            EXPECT_LT(RotationGap(q, Quat::Euler(back)), 1e-3) << "pitch " << pitch << " yaw " << yr.x << " roll " << yr.y;
        }
    // Exactly at the pole yaw and roll are one angle: roll reads 0 and the rotation is kept.
    Quat pole = Quat::Euler(90, 30, 20);
    Vec3 back = pole.eulerAngles();
    EXPECT_NEAR(back.z, 0, 1e-3);
    EXPECT_LT(RotationGap(pole, Quat::Euler(back)), 1e-2);
}

// Equal rotations are exactly 0 degrees apart (also written with the opposite sign), small angles
// keep their size, and the Euler read-back near the pole round-trips by Angle itself.
TEST(TransformTest, AngleBetweenRotationsIsExactForEqualOnesAndKeepsSmallAngles) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{89.99f, 30, 20}, Vec3{90, 0, 0}, Vec3{-45, 170, -60}, Vec3{12, 250, 5}}) {
        const Quat q = Quat::Euler(e.x, e.y, e.z);
        EXPECT_EQ(Angle(q, q), 0.0f) << e.x << " " << e.y << " " << e.z;
        EXPECT_EQ(Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    }
    const Quat base = Quat::Euler(30, 40, 50);
    for (float degrees : {0.001f, 0.01f, 0.5f, 45.0f, 179.0f})
        EXPECT_NEAR(Angle(base, base * Quat::AngleAxis(degrees, Vec3{1, 2, 3}.normalized())), degrees, 1e-3f + degrees * 1e-5f);
    for (float pitch : {89.0f, 89.9f, 89.99f, 90.001f, -89.99f})
        for (float yaw : {0.0f, 45.0f, -120.0f}) {
            const Quat q = Quat::Euler(pitch, yaw, 30);
            EXPECT_LT(Angle(q, Quat::Euler(q.eulerAngles())), 1e-3f) << "pitch " << pitch << " yaw " << yaw;
        }
}

// The moved list holds plain pointers: an object that goes while listed must leave a null, not a
// dangling entry, and a transform that moves again before the list is taken is listed once.
TEST(TransformTest, TheMovedListHoldsEachMoverOnceAndDropsTheOnesThatGo) {
    World world;
    world.TrackMovedTransforms();
    SceneObject* kept = world.CreateObject("Kept");
    SceneObject* gone = world.CreateObject("Gone");
    SceneObject* child = world.CreateObject("Child", gone->transform());
    std::vector<Transform*> moved;
    world.TakeMovedTransforms(moved);
    kept->transform()->localPosition({1, 0, 0});
    kept->transform()->localPosition({2, 0, 0});
    child->transform()->localPosition({0, 1, 0});
    gone->transform()->localPosition({0, 0, 1});
    world.Destroy(gone);
    world.Frame(1.0 / 60.0);
    world.TakeMovedTransforms(moved);
    std::vector<Transform*> live;
    for (Transform* t : moved)
        if (t) live.push_back(t);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], kept->transform());

    // Listed again after a take, and once more after the entries before it were dropped.
    kept->transform()->localPosition({3, 0, 0});
    world.TakeMovedTransforms(moved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], kept->transform());
}

}  // namespace
