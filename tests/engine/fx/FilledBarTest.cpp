/*
 * Checks a bar's geometry, its listing for drawing and its survival of loading and copying. The
 * rectangles are plain arithmetic on size, border and fill, so they are tested without a world.
 * Listing needs one, because FxWorld's bars() follows the activation and destruction of the owning
 * object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/fx/FilledBar.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/FxWorld.h"

using namespace Engine;

namespace {

bool Listed(World& w, FilledBar* bar) {
    auto list = w.System<FxWorld>().bars();
    return std::find(list.begin(), list.end(), bar) != list.end();
}

}  // namespace

TEST(FilledBarTest, TheFillCoversItsShareOfTheInsideFromTheLeft) {
    struct Case {
        const char* what;
        Vec2 size;
        float border, fill;
        Vec2 fillMin, fillMax;
    };
    // In the quarter row the inside runs from -0.9 to 0.9, 1.8 wide, so the fill ends at -0.9 +
    // 0.25 * 1.8 = -0.45. In the last row the border of 0.1 exceeds the half height of 0.05, and
    // the fill collapses to zero height at -0.05 + 0.1 = 0.05 instead of turning inside out.
    const Case cases[] = {
        {"full", {2, 0.4f}, 0.1f, 1, {-0.9f, -0.1f}, {0.9f, 0.1f}},
        {"a quarter", {2, 0.4f}, 0.1f, 0.25f, {-0.9f, -0.1f}, {-0.45f, 0.1f}},
        {"empty", {2, 0.4f}, 0.1f, 0, {-0.9f, -0.1f}, {-0.9f, 0.1f}},
        {"no border", {1, 1}, 0, 0.5f, {-0.5f, -0.5f}, {0, 0.5f}},
        {"a border wider than the bar is tall", {2, 0.1f}, 0.1f, 1, {-0.9f, 0.05f}, {0.9f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilledBar bar;
        bar.size(c.size);
        bar.border(c.border);
        bar.fillAmount(c.fill);
        Vec2 backMin, backMax, fillMin, fillMax;
        bar.GetRects(backMin, backMax, fillMin, fillMax);
        EXPECT_FLOAT_EQ(backMin.x, -c.size.x / 2);
        EXPECT_FLOAT_EQ(backMax.y, c.size.y / 2);
        // The tolerance is absolute because a relative one leaves no room around an expected 0.
        EXPECT_NEAR(fillMin.x, c.fillMin.x, 1e-6f);
        EXPECT_NEAR(fillMin.y, c.fillMin.y, 1e-6f);
        EXPECT_NEAR(fillMax.x, c.fillMax.x, 1e-6f);
        EXPECT_NEAR(fillMax.y, c.fillMax.y, 1e-6f);
    }
    FilledBar bar;
    // The setter clamps to 0..1, while loaded content with a fill past 1 is refused with an error.
    bar.fillAmount(1.7f);
    EXPECT_EQ(bar.fillAmount(), 1);
    bar.fillAmount(-0.2f);
    EXPECT_EQ(bar.fillAmount(), 0);
}

TEST(FilledBarTest, ActiveBarsAreListedForDrawingUntilHiddenOrDestroyed) {
    World world;
    SceneObject* o = world.CreateObject("Bar");
    auto* bar = o->AddComponent<FilledBar>();
    EXPECT_TRUE(Listed(world, bar));
    o->SetActive(false);
    EXPECT_FALSE(Listed(world, bar));
    o->SetActive(true);
    EXPECT_TRUE(Listed(world, bar));
    EXPECT_EQ(world.System<FxWorld>().bars().size(), 1u) << "listed once after coming back";
    Destroy(o);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(world.System<FxWorld>().bars().empty());
}

TEST(FilledBarTest, ACopyOfATemplateKeepsEveryField) {
    RegisterFxTypes();
    World world;
    auto roots = Content::BuildFromText(R"({"objects": [{"name": "Bar", "components": [
        {"type": "FilledBar", "size": [1.04, 0.18], "border": 0.02, "color": "#e53935", "backgroundColor": "#000000b0",
         "fillAmount": 0.5}]}]})", "templates/bar.json");
    SceneObject* original = world.Attach(std::move(roots.at(0)));
    // The checks read the copy, so a value has to survive both the load and the copying.
    SceneObject* copy = Instantiate(*original, {0, 2, 0}, Quat::identity());
    auto* bar = copy->GetComponent<FilledBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), (Vec2{1.04f, 0.18f}));
    EXPECT_FLOAT_EQ(bar->border(), 0.02f);
    EXPECT_NEAR(bar->color().r, 0xe5 / 255.0f, 1e-6f);
    EXPECT_NEAR(bar->backgroundColor().a, 0xb0 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // The original and its copy are both in the world, and both are listed.
    EXPECT_EQ(world.System<FxWorld>().bars().size(), 2u);
}
