/*
 * Checks how a DetailFocus sorts a point with a reach into near, far or unseen. A helper gives it
 * a view and a near distance, and a table then feeds it positions together with the previous
 * answer, which shifts the border. The last test covers a missing view and an infinite distance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/DetailFocus.h"

using namespace Engine;

namespace {

// A camera at the origin looking along +z, 60 degrees high, square.
DetailFocus Watching(float nearDistance = 20) {
    DetailFocus focus;
    focus.View({0, 0, 0}, Mat4::Perspective(60, 1, 0.3f, 1000));
    focus.nearDistance(nearDistance);
    return focus;
}

TEST(DetailFocusTest, NearWithinTheDistanceFarBeyondItAndUnseenOutOfView) {
    struct Case {
        const char* name;
        Vec3 at;
        Detail was, expected;
    } cases[] = {
        {"ahead, near", {0, 0, 10}, Detail::Near, Detail::Near},
        {"ahead, beyond the distance", {0, 0, 25}, Detail::Near, Detail::Far},
        {"just beyond, coming from near", {0, 0, 20.5f}, Detail::Near, Detail::Far},
        {"just inside, coming from far: still far", {0, 0, 19}, Detail::Far, Detail::Far},
        {"well inside, coming from far", {0, 0, 17}, Detail::Far, Detail::Near},
        {"behind the camera", {0, 0, -5}, Detail::Near, Detail::Unseen},
        {"off to the side", {30, 0, 5}, Detail::Near, Detail::Unseen},
        {"its reach still on the screen's edge", {6.5f, 0, 10}, Detail::Near, Detail::Near},
    };
    // With the distance at 20, a point at 19 stays far once it was far, while 17 is near again. At
    // depth 10 the view is about 5.77 wide to each side, so x = 6.5 counts only through its reach
    // of 1.5.
    const DetailFocus focus = Watching();
    for (const Case& c : cases) EXPECT_EQ(focus.At(c.at, 1.5f, c.was), c.expected) << c.name;
}

TEST(DetailFocusTest, WithoutAViewOrWithAnEndlessDistanceEverythingIsNear) {
    const DetailFocus blind;
    EXPECT_EQ(blind.At({0, 0, 500}, 1, Detail::Far), Detail::Near);
    EXPECT_FALSE(blind.IsFar({0, 0, 500}, true));
    const DetailFocus endless = Watching(std::numeric_limits<float>::infinity());
    EXPECT_EQ(endless.At({0, 0, 500}, 1), Detail::Near);
    EXPECT_EQ(endless.At({0, 0, -5}, 1), Detail::Unseen) << "out of view is out of view";
}

}  // namespace
