/*
 * Checks the camera's conversions between world, screen and viewport space, and which camera
 * counts as the main one. The fixture owns a fresh world for each test, and its helper builds
 * cameras with fixed view settings, so the expected numbers follow from a 60 degree view or a half
 * height of 5. Points go out through one conversion and back through its inverse, then are
 * compared with hand-computed edges of the view.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"

using namespace Engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Cameras : ::testing::Test {
    World world;
    // Both the field of view and the orthographic size are set whichever projection is asked for.
    // The camera is not marked main.
    Camera* Make(bool ortho, Vec3 position, Vec3 euler) {
        SceneObject* o = world.CreateObject("Camera");
        o->transform()->position(position);
        o->transform()->eulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->orthographic(ortho);
        c->fieldOfView(60);
        c->orthographicSize(5);
        return c;
    }
};
}  // namespace

TEST_F(Cameras, ScreenAndWorldRoundTripsAgree) {
    world.screenSize({1080, 1920});
    const Vec3 points[] = {{0, 0, 10}, {2, -3, 25}, {-4, 5, 1}, {0.5f, 0.25f, 400}};
    for (bool ortho : {false, true})
        for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{20, 35, 0}, Vec3{-10, 200, 15}}) {
            Camera* cam = Make(ortho, {1, 2, -3}, euler);
            std::string what = std::string(ortho ? "orthographic" : "perspective") + " at " +
                               std::to_string(euler.x) + "," + std::to_string(euler.y) + "," + std::to_string(euler.z);
            for (Vec3 local : points) {
                // This `world` hides the fixture's member until the inner loop ends; the Destroy
                // and Frame calls below it use the fixture's world again.
                Vec3 world = cam->transform()->TransformPoint(local);  // `local` is in the view's own axes
                Vec3 screen = cam->WorldToScreenPoint(world);
                EXPECT_NEAR(screen.z, local.z, 1e-3f) << what << ": screen z is the depth along forward";
                // The tolerance grows with depth, from 0.002 at depth 1 to 0.8 at depth 400,
                // because a tiny screen error spreads with distance.
                ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * local.z, what + ": screen");
                Vec3 vp = cam->WorldToViewportPoint(world);
                ExpectNear(cam->ViewportToWorldPoint(vp), world, 2e-3f * local.z, what + ": viewport");
                Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
                Vec3 along = world - ray.origin;
                // The cross product vanishes when the point lies on the ray's line, but also when
                // it lies behind the origin, so the dot product below must be positive too.
                ExpectNear(Cross(along, ray.direction), {}, 2e-3f * local.z, what + ": the ray passes through");
                EXPECT_GT(Dot(along, ray.direction), 0) << what;
            }
            world.Destroy(cam->sceneObject());
            world.Frame(1.0f / 60);
        }
}

TEST_F(Cameras, TheViewIsLeftHandedYUpAndFitsItsFieldOfViewOrSize) {
    world.screenSize({1000, 500});  // aspect 2
    Camera* persp = Make(false, {0, 0, 0}, {0, 0, 0});
    // At depth d the vertical half-extent is d * tan(30 deg) for a 60 degree view.
    float half = 10 * std::tan(30 * kDeg2Rad);
    // Viewport x and y run from 0 to 1, while z carries the depth. At depth 10 `half` is about
    // 5.77, and aspect 2 doubles that sideways.
    ExpectNear(persp->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f, "forward is the centre");
    ExpectNear(persp->WorldToViewportPoint({0, half, 10}), {0.5f, 1, 10}, 1e-5f, "top edge");
    ExpectNear(persp->WorldToViewportPoint({2 * half, 0, 10}), {1, 0.5f, 10}, 1e-5f, "right edge: +X is right");
    ExpectNear(persp->WorldToScreenPoint({-2 * half, -half, 10}), {0, 0, 10}, 1e-3f, "lower-left pixel");

    Camera* ortho = Make(true, {0, 0, 0}, {0, 90, 0});  // looking along +X: its right is -Z
    // Facing +X, the camera sees x as depth, so 7 comes back as z.
    ExpectNear(ortho->WorldToViewportPoint({7, 5, 0}), {0.5f, 1, 7}, 1e-5f, "size 5 is the half height");
    ExpectNear(ortho->WorldToViewportPoint({3, 0, -10}), {1, 0.5f, 3}, 1e-5f, "half width = size * aspect");
    EXPECT_EQ(ortho->ScreenPointToRay({0, 0}).direction.x, 1) << "orthographic rays are all parallel";
}

TEST_F(Cameras, TheMainCameraIsTheFirstActiveOneMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make(false, {}, {});
    Camera* b = Make(false, {}, {});
    Camera* c = Make(false, {}, {});
    EXPECT_EQ(Camera::main(), nullptr) << "unmarked cameras are not main";
    b->isMain(true);
    c->isMain(true);
    EXPECT_EQ(Camera::main(), b);
    b->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), c);
    // Reactivating b puts it behind c, although b was created first.
    b->sceneObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), c) << "in activation order";
    (void)a;
}
