// A landscape window moves the elements a placement names, only in the parts it names, and the
// portrait design comes back when the window turns again; bad placements are refused at load.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"

using namespace Engine;

namespace {

// The first placement gives only anchoredPosition, so the title's sizeDelta and pivot have to stay
// as designed while the window is landscape. The second path matches no object, which is the
// source of the single warning the test counts.
constexpr const char* kScreen = R"({"objects": [
  {"name": "screen", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920],
     "landscapeReferenceResolution": [1920, 1080], "match": "Expand"}],
   "children": [
    {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
       "pivot": [0.5, 1], "sizeDelta": [900, 140], "anchoredPosition": [0, -300]}]}]},
  {"name": "layout", "components": [{"type": "LandscapeLayout", "placements": [
    {"path": "screen/Title", "anchoredPosition": [0, -40]},
    {"path": "screen/Missing", "pivot": [0, 0]}]}]}]})";

class LandscapeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        // The JSON names its components by type, so the types are registered before a test calls
        // Load.
        Client::RegisterGameTypes();
    }
    // Runs one frame after attaching the roots, so the layout has looked up its paths, and warned
    // about the missing one, by the time a test reads anything.
    void Load(const char* text) {
        for (auto& r : Content::BuildFromText(text, "scenes/layout.scene.json")) world.Attach(std::move(r));
        world.Frame(1.0f / 60);
    }
    World world;
};

TEST_F(LandscapeLayoutTest, OnlyTheNamedPartsMoveWhileLandscapeAndThePortraitDesignReturns) {
    // Set before Load, so the first frame is already portrait and the title keeps its designed
    // position.
    world.screenSize({540, 960});
    // The count may already be above zero from earlier work, so the test compares differences from
    // this baseline.
    const int warnings = Log::WarningCount();
    Load(kScreen);
    RectTransform& title = *world.Find("screen/Title")->GetComponent<RectTransform>();
    EXPECT_EQ(title.anchoredPosition(), (Vec2{0, -300}));
    // A path that names nothing is said once and the rest still works.
    EXPECT_EQ(Log::WarningCount() - warnings, 1);

    // The second turn shows that the portrait values survive a full cycle: had the landscape
    // position been kept as the design, the title would not return to -300.
    for (int turn = 0; turn < 2; ++turn) {
        world.screenSize({1280, 720});
        world.Frame(1.0f / 60);
        EXPECT_EQ(title.anchoredPosition(), (Vec2{0, -40}));
        EXPECT_EQ(title.sizeDelta(), (Vec2{900, 140}));
        EXPECT_EQ(title.pivot(), (Vec2{0.5f, 1}));
        // Portrait again, but not the 540 by 960 of the start, so the return depends on the
        // window's shape and not on one remembered size.
        world.screenSize({360, 640});
        world.Frame(1.0f / 60);
        EXPECT_EQ(title.anchoredPosition(), (Vec2{0, -300}));
    }
    // Still one after four turns of the window: the missing path is not reported again.
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
}

TEST_F(LandscapeLayoutTest, APlacementWithoutAPathOrAnyPartAndAListWithoutAnAreaAreRefused) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The last two lists lack an _area as well, yet the column count and the row height are what
    // must be reported, so those checks have to come before the one for the area.
    const Case cases[] = {
        {R"({"type": "LandscapeLayout", "placements": [{"path": "a/b"}]})",
         "placements each with a path and at least one part of the rectangle"},
        {R"({"type": "LandscapeLayout", "placements": [{"anchoredPosition": [0, 0]}]})",
         "placements each with a path and at least one part of the rectangle"},
        {R"({"type": "PagedList"})", "an _area"},
        {R"({"type": "PagedList", "_landscapeColumns": 0})", "1 to 4 columns"},
        {R"({"type": "PagedList", "_rowHeight": -5})", "a row height above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            Content::BuildFromText(std::string(R"({"objects": [{"name": "X", "components": [{"type": "SharedObject"}, )") +
                                       c.component + "]}]}",
                                   "templates/bad.json");
            // Reached only when the bad text loads. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.expected(), c.expected);
        }
    }
}

}  // namespace
