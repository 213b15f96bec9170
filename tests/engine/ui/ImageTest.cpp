/*
 * Checks the polygon an image yields for its fill settings, in the element's local space around
 * its centre. Straight fills are compared vertex by vertex. Radial fills are checked by a few
 * vertices and then by area, since their vertex count changes with the amount.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"

using namespace Engine;
using UiTest::UiScene;

namespace {
// Area of a polygon drawn as a fan around its first vertex.
float FanArea(const std::vector<Vec2>& p) {
    float a = 0;
    // Written as `i + 1 < size` so that an empty list gives area 0 instead of wrapping around
    // below zero.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        Vec2 u = p[i] - p[0], v = p[i + 1] - p[0];
        // The absolute value makes the area the same for either winding.
        a += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
    }
    return a;
}
}  // namespace

TEST_F(UiScene, FilledImagesShowTheirFillAmount) {
    Canvas* canvas = MakeCanvas("Screen");
    Image* img = MakeElement("Bar", canvas->sceneObject(), {0, 0}, {200, 100})->sceneObject()->GetComponent<Image>();
    std::vector<Vec2> poly;
    img->GetFillPolygon(poly);
    EXPECT_EQ(poly, (std::vector<Vec2>{{-100, -50}, {-100, 50}, {100, 50}, {100, -50}})) << "simple: the whole rectangle";

    img->imageType(ImageType::Filled);
    img->fillAmount(0.25f);
    // Origin 1 is the right edge here: a quarter of the 200 width leaves x from 50 to 100.
    img->fillOrigin(1);
    img->GetFillPolygon(poly);
    EXPECT_EQ(poly, (std::vector<Vec2>{{50, -50}, {50, 50}, {100, 50}, {100, -50}})) << "horizontal from the right";

    img->fillMethod(ImageFillMethod::Vertical);
    img->fillOrigin(0);
    img->fillAmount(0.5f);
    img->GetFillPolygon(poly);
    EXPECT_EQ(poly, (std::vector<Vec2>{{-100, -50}, {-100, 0}, {100, 0}, {100, -50}})) << "vertical from the bottom";

    // `poly` still holds four vertices from the call before, so an empty result also shows that
    // the output is cleared.
    img->fillAmount(0);
    img->GetFillPolygon(poly);
    EXPECT_TRUE(poly.empty());
}

TEST_F(UiScene, ARadialFillSweepsFromItsOriginInItsDirection) {
    Canvas* canvas = MakeCanvas("Screen");
    Image* img = MakeElement("Dial", canvas->sceneObject(), {0, 0}, {100, 100})->sceneObject()->GetComponent<Image>();
    img->imageType(ImageType::Filled);
    img->fillMethod(ImageFillMethod::Radial360);
    std::vector<Vec2> poly;

    img->fillAmount(0.5f);  // from the bottom, clockwise: the left half
    img->GetFillPolygon(poly);
    // Must stop the test on a mismatch, because the loop below indexes `expected` by the size of
    // `poly`.
    ASSERT_EQ(poly.size(), 5u);
    std::vector<Vec2> expected{{0, 0}, {0, -50}, {-50, -50}, {-50, 50}, {0, 50}};
    for (std::size_t i = 0; i < poly.size(); ++i) {
        EXPECT_NEAR(poly[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(poly[i].y, expected[i].y, 1e-3f) << i;
    }
    img->fillClockwise(false);
    img->fillOrigin(2);  // from the top, counter-clockwise: the left half again
    img->GetFillPolygon(poly);
    EXPECT_NEAR(poly[1].y, 50, 1e-3f);
    EXPECT_NEAR(poly[2].x, -50, 1e-3f);

    // Every eighth of a turn passes a corner or an edge's middle, so the area there is exact.
    for (float f : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
        // The origin stays at the top and the sweep counter-clockwise. An amount of 0.125 covers
        // one triangle from the centre to the top middle and the corner: 50 * 50 / 2 = 1250, an
        // eighth of 10000.
        img->fillAmount(f);
        img->GetFillPolygon(poly);
        EXPECT_NEAR(FanArea(poly), f * 100 * 100, 1e-1f) << f;
    }
}
