#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"

using namespace Engine;
using UiTest::UiScene;

namespace {
void ExpectNear(Vec2 a, Vec2 b, const char* what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Corner 0 is the lower left and corner 2 the upper right, so their difference is the size. This
// holds only for rectangles that are not rotated.
Rect ScreenRect(const RectTransform& rt) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}
}  // namespace

TEST_F(UiScene, AScreenCanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        Vec2 screen;
        CanvasMatch match;
        float scale;
        Vec2 canvasSize;
    };
    // Matching width gives screen width / 1080 and matching height gives screen height / 1920; the
    // canvas size is the screen divided by that scale. For 1920x1080 by height: 1080 / 1920 =
    // 0.5625, and 1920 / 0.5625 = 3413.333.
    const Case cases[] = {
        {{540, 960}, CanvasMatch::Width, 0.5f, {1080, 1920}},
        {{540, 960}, CanvasMatch::Height, 0.5f, {1080, 1920}},
        {{1080, 1920}, CanvasMatch::Width, 1, {1080, 1920}},
        {{720, 1920}, CanvasMatch::Width, 720.0f / 1080, {1080, 2880}},  // a taller phone: more canvas height
        {{720, 1920}, CanvasMatch::Height, 1, {720, 1920}},
        {{1920, 1080}, CanvasMatch::Height, 0.5625f, {3413.333f, 1920}},
        // Expand keeps all of the reference in view: the smaller scale, the extra room at the sides
        // of a landscape window or above and below on a tall one.
        {{1920, 1080}, CanvasMatch::Expand, 0.5625f, {3413.333f, 1920}},
        {{1280, 720}, CanvasMatch::Expand, 0.375f, {3413.333f, 1920}},
        {{720, 1920}, CanvasMatch::Expand, 720.0f / 1080, {1080, 2880}},
        {{1080, 1920}, CanvasMatch::Expand, 1, {1080, 1920}},
    };
    Canvas* canvas = MakeCanvas("Screen");
    for (const Case& c : cases) {
        // One canvas serves all the cases and no frame is run in between, so the scale and the
        // rectangle must follow the new screen size and match mode when they are read.
        world.screenSize(c.screen);
        canvas->match(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvas->size(), c.canvasSize, "canvas size", 1e-2f);
        ExpectNear(canvas->rectTransform()->rect().size(), c.canvasSize, "root rectangle", 1e-2f);
        Rect r = ScreenRect(*canvas->rectTransform());
        ExpectNear(r.min(), {0, 0}, "root covers the screen from its lower-left corner", 1e-2f);
        ExpectNear(r.size(), c.screen, "root covers the screen", 1e-2f);
    }
}

TEST_F(UiScene, ALandscapeReferenceServesScreensWiderThanTallAndOnlyThem) {
    struct Case {
        Vec2 screen;
        bool landscape;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1280, 720}, true, 720.0f / 1080, {1920, 1080}},
        {{1920, 1080}, true, 1, {1920, 1080}},
        {{2400, 1080}, true, 1, {2400, 1080}},                   // a wider phone: more canvas width
        {{1024, 768}, true, 1024.0f / 1920, {1920, 1440}},       // nearly square: all of the width in view
        {{1000, 1000}, false, 1000.0f / 1920, {1920, 1920}},    // square is not landscape
        {{540, 960}, false, 0.5f, {1080, 1920}},
        {{360, 640}, false, 1.0f / 3, {1080, 1920}},
    };
    Canvas* canvas = MakeCanvas("Screen");
    canvas->match(CanvasMatch::Expand);
    canvas->landscapeReferenceResolution({1920, 1080});
    for (const Case& c : cases) {
        world.screenSize(c.screen);
        canvas->Layout();
        EXPECT_EQ(canvas->landscape(), c.landscape) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvas->size(), c.canvasSize, "canvas size", 1e-2f);
        ExpectNear(ScreenRect(*canvas->rectTransform()).size(), c.screen, "root covers the screen", 1e-2f);
    }
    // Without one, a landscape screen shows the portrait reference, and a world-space canvas never turns.
    canvas->landscapeReferenceResolution({});
    world.screenSize({1280, 720});
    EXPECT_FALSE(canvas->landscape());
    EXPECT_NEAR(canvas->scaleFactor(), 0.375f, 1e-5f);
    canvas->landscapeReferenceResolution({1920, 1080});
    canvas->renderMode(CanvasRenderMode::WorldSpace);
    EXPECT_FALSE(canvas->landscape());
}

TEST_F(UiScene, AnElementAnchoredToTheTopRightLandsOnTheHalfSizeScreen) {
    world.screenSize({540, 960});
    Canvas* canvas = MakeCanvas("Screen");  // 1080x1920 reference, matching width
    RectTransform* rt = MakeElement("Badge", canvas->sceneObject(), {-20, -20}, {200, 100});
    // With anchors and pivot all at the top right, the position runs from the parent's top right
    // corner to the element's own. That corner is at (1060, 1900) in canvas units, the lower left
    // at (860, 1800), and half of that is (430, 900).
    rt->anchorMin({1, 1});
    rt->anchorMax({1, 1});
    rt->pivot({1, 1});
    Rect r = ScreenRect(*rt);
    ExpectNear(r.min(), {430, 900}, "lower-left in pixels");
    ExpectNear(r.size(), {100, 50}, "size in pixels");
    Vec2 center;
    ASSERT_TRUE(rt->ScreenCenter(center));
    ExpectNear(center, {480, 925}, "centre");
}

TEST_F(UiScene, StretchedAnchorsFollowTheParentAndAScreenResizeLaysOutAgain) {
    Canvas* canvas = MakeCanvas("Screen");
    // With stretched anchors the size delta is added to the span between them: 1080 - 100 = 980
    // wide and 1920 - 200 = 1720 high.
    RectTransform* panel = MakeElement("Panel", canvas->sceneObject(), {0, 0}, {-100, -200});
    panel->anchorMin({0, 0});
    panel->anchorMax({1, 1});
    RectTransform* bar = MakeElement("Bar", panel->sceneObject(), {0, 10}, {0, 40});
    // The anchors stretch across the width but share one y, so the width follows the panel while
    // the height is the plain 40.
    bar->anchorMin({0, 0});
    bar->anchorMax({1, 0});
    // With the pivot on the bottom edge, the 10 is the gap below the bar: the panel starts at y
    // 100 and the bar at 110. A centred pivot would put the bar's bottom at 90.
    bar->pivot({0.5f, 0});
    EXPECT_EQ(panel->rect().size(), Vec2(980, 1720));
    EXPECT_EQ(bar->rect().size(), Vec2(980, 40));
    ExpectNear(ScreenRect(*bar).min(), {50, 110}, "bar above the panel's bottom edge");

    world.screenSize({540, 960});  // the canvas stays 1080x1920 units, drawn at half size
    world.Frame(UiTest::kDt);
    ExpectNear(ScreenRect(*bar).min(), {25, 55}, "after the resize");
    ExpectNear(ScreenRect(*bar).size(), {490, 20}, "after the resize");
}

TEST_F(UiScene, TheRectTransformOwnsTheLocalXYAndTheTransformKeepsTheRest) {
    Canvas* canvas = MakeCanvas("Screen");
    RectTransform* rt = MakeElement("Icon", canvas->sceneObject(), {30, 40}, {10, 10});
    Transform* t = rt->transform();
    EXPECT_EQ(t->localPosition(), Vec3(30, 40, 0)) << "anchored at the centre of the parent, written at once";
    rt->anchoredPosition({-5, 5});
    EXPECT_EQ(t->localPosition(), Vec3(-5, 5, 0));
    // Writes all three axes at once to separate the owners: the next layout overrules x and y, but
    // nothing in it sets z.
    t->localPosition({999, 999, 7});
    t->localScale({2, 2, 2});
    world.Frame(UiTest::kDt);
    EXPECT_EQ(t->localPosition(), Vec3(-5, 5, 7)) << "x and y come back from the anchored position, z stays";
    EXPECT_EQ(t->localScale(), Vec3(2, 2, 2));
}

// A world-space canvas is laid out again only when something below it changed: a turning canvas
// (an icon row facing the camera) keeps its turn, while a direct write to an element, a new element
// and a reparented one are still laid out by the next frame.
TEST_F(UiScene, AWorldCanvasIsLaidOutAgainWhenWhatItsLayoutReadsChanged) {
    SceneObject* bar = world.CreateObject("Bar");
    auto* canvas = bar->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas->rectTransform()->sizeDelta({200, 50});
    RectTransform* fill = MakeElement("Fill", bar, {-20, 0}, {100, 40});
    // Settles the first layout, so that the next frame has to notice the changes made after it.
    world.Frame(UiTest::kDt);
    bar->transform()->localRotation(Quat::Euler(0, 30, 0));
    // Moves the element behind the layout's back; x and y must return to the anchored (-20, 0)
    // while z keeps 3.
    fill->transform()->localPosition({500, 500, 3});
    world.Frame(UiTest::kDt);
    EXPECT_EQ(fill->transform()->localPosition(), Vec3(-20, 0, 3));
    EXPECT_NEAR(Angle(bar->transform()->localRotation(), Quat::Euler(0, 30, 0)), 0, 1e-3f);

    SceneObject* other = world.CreateObject("Other");
    // Without a canvas above it, this element keeps its own local position, even though its
    // anchored position says (30, 5).
    other->transform()->localPosition({7, 7, 0});
    auto* ort = other->AddComponent<RectTransform>();
    ort->sizeDelta({10, 10});
    ort->anchoredPosition({30, 5});
    world.Frame(UiTest::kDt);
    EXPECT_EQ(other->transform()->localPosition(), Vec3(7, 7, 0)) << "a layout root of its own";
    // Passing false keeps the local values instead of the world placement. The element therefore
    // arrives at (7, 7), and only a new layout can bring it to (30, 5).
    other->transform()->SetParent(bar->transform(), false);
    world.Frame(UiTest::kDt);
    EXPECT_EQ(other->transform()->localPosition(), Vec3(30, 5, 0)) << "placed by the canvas it joined";
}

TEST_F(UiScene, AWorldCanvasKeepsItsPlacementAndItsSize) {
    SceneObject* enemy = world.CreateObject("Enemy");
    enemy->transform()->position({3, 0, 10});
    SceneObject* label = world.CreateObject("Label", enemy->transform());
    label->transform()->localPosition({0, 2, 0});
    label->transform()->localScale({0.01f, 0.01f, 0.01f});
    auto* canvas = label->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas->rectTransform()->sizeDelta({200, 50});
    // The frame gives the layout a chance to move the canvas root, which must stay where its
    // parent and its local position put it.
    world.Frame(UiTest::kDt);
    EXPECT_EQ(label->transform()->position(), Vec3(3, 2, 10));
    EXPECT_EQ(canvas->rectTransform()->rect(), (Rect{-100, -25, 200, 50}));
    Vec3 c[4];
    canvas->rectTransform()->GetWorldCorners(c);
    // The upper right corner is the label's position plus half the size at scale 0.01: 3 + 100 *
    // 0.01 = 4 and 2 + 25 * 0.01 = 2.25.
    EXPECT_NEAR(c[2].x, 4, 1e-5f);
    EXPECT_NEAR(c[2].y, 2.25f, 1e-5f);
}

TEST_F(UiScene, AHorizontalLayoutGroupPlacesActiveChildrenInARow) {
    struct Case {
        TextAnchor alignment;
        float firstLeft;   // from the row's left edge
        float firstBottom; // of the 40-high child, from the row's bottom edge
    };
    // Row 500x100; padding left 10, right 20, top 5, bottom 15; children 100, (inactive), 50, 80 wide
    // with spacing 15: 260 of the 470 inside.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10, 55},
        {TextAnchor::MiddleCenter, 115, 35},
        {TextAnchor::LowerRight, 220, 15},
    };
    Canvas* canvas = MakeCanvas("Screen");
    RectTransform* row = MakeElement("Row", canvas->sceneObject(), {0, 0}, {500, 100}, false);
    auto* group = row->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing(15);
    group->padding({10, 20, 5, 15});
    std::vector<RectTransform*> kids{MakeElement("A", row->sceneObject(), {0, 0}, {100, 40}),
                                     MakeElement("Hidden", row->sceneObject(), {0, 0}, {300, 40}),
                                     MakeElement("B", row->sceneObject(), {0, 0}, {50, 40}),
                                     MakeElement("C", row->sceneObject(), {0, 0}, {80, 40})};
    kids[1]->sceneObject()->SetActive(false);
    kids[3]->pivot({0, 1});  // pivots and anchors of the children do not move them
    kids[3]->anchorMin({1, 1});
    kids[3]->anchorMax({1, 1});
    for (const Case& c : cases) {
        group->childAlignment(c.alignment);
        // The local position is the pivot's and `rect().x` leads from the pivot to the left edge,
        // so the sum does not depend on the pivot. Adding 250, half the row's width, moves the
        // origin from the row's centre to its left edge.
        auto left = [&](RectTransform* k) { return k->transform()->localPosition().x + k->rect().x + 250; };
        auto bottom = [&](RectTransform* k) { return k->transform()->localPosition().y + k->rect().y + 50; };
        EXPECT_NEAR(left(kids[0]), c.firstLeft, 1e-4f);
        // The inactive child takes neither width nor spacing: B starts after 100 + 15 = 115, and C
        // after another 50 + 15, at 180.
        EXPECT_NEAR(left(kids[2]), c.firstLeft + 115, 1e-4f);
        EXPECT_NEAR(left(kids[3]), c.firstLeft + 180, 1e-4f);
        EXPECT_NEAR(bottom(kids[0]), c.firstBottom, 1e-4f);
        EXPECT_NEAR(bottom(kids[3]), c.firstBottom, 1e-4f);
    }
    // Mirrored: the last child leftmost, the children keeping their indices.
    group->childAlignment(TextAnchor::UpperLeft);
    // C now starts at the left padding of 10, B follows after 80 + 15 = 95, and A after another 50
    // + 15 = 65.
    group->reverseArrangement(true);
    auto left = [&](RectTransform* k) { return k->transform()->localPosition().x + k->rect().x + 250; };
    EXPECT_NEAR(left(kids[3]), 10, 1e-4f);
    EXPECT_NEAR(left(kids[2]), 10 + 95, 1e-4f);
    EXPECT_NEAR(left(kids[0]), 10 + 95 + 65, 1e-4f);
}

TEST_F(UiScene, AScreenPointConvertsIntoAnElementsLocalSpace) {
    world.screenSize({540, 960});
    Canvas* canvas = MakeCanvas("Screen");
    RectTransform* view = MakeElement("View", canvas->sceneObject(), {100, 0}, {400, 200});
    // The view's centre is at canvas (640, 960), screen (320, 480); one pixel is two canvas units.
    Vec2 local;
    // The camera is null because a screen canvas has none. The pixel is 10 right of and 10 below
    // the view's centre, which makes (20, -20) in canvas units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, {330, 470}, nullptr, local));
    ExpectNear(local, {20, -20}, "local point");
    // In pixels the view spans x from 220 to 420 and y from 430 to 530. This is its exact upper
    // right corner, so the edge counts as inside, and one pixel further is out.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*view, {420, 530}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*view, {421, 530}, nullptr));
}

// A canvas is laid out again only when its stamp changes, and the stamp passes over what lies
// below a hidden panel: an element moved meanwhile is laid out once the panel shows again.
TEST_F(UiScene, AnElementMovedWhileItsPanelIsHiddenIsLaidOutWhenThePanelShows) {
    for (CanvasRenderMode mode : {CanvasRenderMode::ScreenSpace, CanvasRenderMode::WorldSpace}) {
        SceneObject* root = world.CreateObject("Canvas");
        auto* canvas = root->AddComponent<Canvas>(mode);
        canvas->rectTransform()->sizeDelta({1080, 1920});
        RectTransform* panel = MakeElement("Panel", root, {0, 0}, {400, 400});
        RectTransform* icon = MakeElement("Icon", panel->sceneObject(), {30, 40}, {10, 10});
        world.Frame(UiTest::kDt);
        panel->sceneObject()->SetActive(false);
        world.Frame(UiTest::kDt);
        icon->transform()->localPosition({999, 999, 0});
        world.Frame(UiTest::kDt);
        panel->sceneObject()->SetActive(true);
        world.Frame(UiTest::kDt);
        EXPECT_EQ(icon->transform()->localPosition(), Vec3(30, 40, 0)) << static_cast<int>(mode);
    }
}
