// The roulette's spin on a small hand-built screen, and its draw over many seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/progression/PinnedElement.h"
#include "game/progression/SkillsRouletteScreen.h"
#include "game/ui/UiTypes.h"

using Client::Game::SkillsRouletteScreen;

namespace {
// The length of one simulated frame. The tests only look at the screen between frames, so their
// time tolerances are stated in terms of it.
constexpr float kDt = 1.0f / 60;

// A screen with five image slots and a constant pause of 0.05 s per step.
class SkillsRouletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterUiTypes();
        Client::RegisterUiTypes();
        // Both strings are built in one loop so that the ids agree: child number i gets the id "s"
        // plus i, and the matching ref names that same id and its Image component. The comma goes
        // before each entry but the first, which keeps the JSON lists valid.
        std::string slots, refs;
        for (int i = 0; i < 5; ++i) {
            slots += std::string(i ? "," : "") + R"({"id": "s)" + std::to_string(i) + R"(", "name": ")" +
                     std::to_string(i) + R"(", "components": [{"type": "Image"}]})";
            refs += std::string(i ? "," : "") + R"({"ref": "s)" + std::to_string(i) + R"(", "component": "Image"})";
        }
        auto roots = Engine::Content::BuildFromText(R"({"objects": [{"name": "roulette-screen", "components": [
            {"type": "SkillsRouletteScreen", "_slots": [)" + refs + R"(],
             "_rouletteSpeedCurve": {"keys": [{"time": 0, "value": 0.05}]}}],
            "children": [)" + slots + R"(, {"name": "StartButton"}]}]})", "roulette.json");
        // The scene object owns the component, so this is a plain pointer that stays good only
        // while the world holds the screen. The world is a member and therefore exists before
        // SetUp runs.
        screen = Engine::Instantiate(std::move(roots[0]))->GetComponent<SkillsRouletteScreen>();
    }
    std::string Shown(int slot) { return screen->GetSlot(slot)->sprite(); }

    Engine::World world;
    SkillsRouletteScreen* screen = nullptr;
};

}  // namespace

TEST_F(SkillsRouletteTest, FourIconsSpinTwentyStepsOfTheCurvesPauseAndSettleOnThreeDifferentElements) {
    const std::vector<std::string> sprites{"icons/ice", "icons/fire", "icons/earth", "icons/lightning"};
    // A fixed seed makes the shuffles, and so the slots shown, the same on each run.
    Engine::Random::Seed(3);
    std::vector<int> result;
    bool done = false;
    screen->PlayRoulleteAnimation(sprites, [&](std::vector<int> r) {
        result = std::move(r);
        done = true;
    });
    // The first step shows at once; slots past the fourth repeat the row.
    EXPECT_EQ(Shown(4), Shown(0));
    // A set drops duplicates, so a size of 4 means that the first four slots show four different
    // icons, that is, the whole list in some order.
    std::set<std::string> firstRow;
    for (int j = 0; j < 4; ++j) firstRow.insert(Shown(j));
    EXPECT_EQ(firstRow.size(), 4u);

    int changes = 0;
    std::string last = Shown(0);
    // The time limit ends the loop if the callback never comes, and the assertion after it then
    // reports that. A pause of 0.05 s spans three frames, so looking once per frame cannot miss a
    // step.
    while (!done && world.time() < 5) {
        world.Frame(kDt);
        if (Shown(0) != last) ++changes, last = Shown(0);
    }
    ASSERT_TRUE(done);
    // 20 steps of 0.05 s: the callback comes in the first frame at or after 1.0 s.
    EXPECT_NEAR(world.time(), 1.0, kDt + 1e-6);
    // The first of the 20 rows was already showing when counting began, which leaves 19 changes.
    // It also means that slot 0 gets a new icon at each step, since a repeated icon would not be
    // counted.
    EXPECT_EQ(changes, 19);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(std::set<int>(result.begin(), result.end()).size(), 3u);
    // The result holds indices into the sprite list, not names, and its order is that of the
    // slots: slot j must show the sprite at result[j].
    for (int j = 0; j < 3; ++j) EXPECT_EQ(Shown(j), sprites[static_cast<std::size_t>(result[static_cast<std::size_t>(j)])]) << j;
}

TEST_F(SkillsRouletteTest, TheSpinSlowsAlongARisingCurve) {
    // 0.02 s after the first step rising to 0.3 s after the last: the screen's own curve is replaced
    // by one given to the routine.
    Engine::FloatCurve curve;
    // The slope of 0.28 at both ends equals the rise from 0.02 to 0.3 over a time of 1, so the
    // curve is a straight line.
    curve.keys = {{0, 0.02f, 0, 0.28f}, {1, 0.3f, 0.28f, 0}};
    std::vector<double> changes;
    bool done = false;
    // The routine is started directly because PlayRoulleteAnimation takes no curve.
    screen->StartRoutine(screen->RouletteIconsAnimation({"a", "b", "c", "d"}, curve, [&](std::vector<int>) { done = true; }));
    std::string last = Shown(0);
    while (!done && world.time() < 10) {
        world.Frame(kDt);
        if (Shown(0) != last) changes.push_back(world.time()), last = Shown(0);
    }
    ASSERT_EQ(changes.size(), 19u);
    // The first change is the second row appearing, so the first gap is the pause after step two
    // and the last gap is the pause after step nineteen. The pause after step twenty ends in the
    // callback, not in a change, and is not measured.
    const double firstGap = changes[1] - changes[0], lastGap = changes[18] - changes[17];
    EXPECT_LT(firstGap, 0.06);
    EXPECT_GT(lastGap, 0.25);
    // Each gap may fall short of the one before by up to one frame, because a change is only
    // noticed at the end of a frame and both gaps are rounded that way. The tiny extra term
    // absorbs floating point error.
    for (std::size_t i = 2; i < changes.size(); ++i)
        EXPECT_GE(changes[i] - changes[i - 1], changes[i - 1] - changes[i - 2] - kDt - 1e-6) << i;
}

TEST_F(SkillsRouletteTest, TheSpinStopsWithoutACallWhenTheScreenIsHidden) {
    bool called = false;
    screen->PlayRoulleteAnimation({"a", "b", "c", "d"}, [&](std::vector<int>) { called = true; });
    world.Frame(kDt);
    screen->sceneObject()->SetActive(false);
    // These 120 frames are 2 s, about twice the length of a full spin, so a callback that had
    // merely been delayed would still arrive in time to fail the test.
    for (int i = 0; i < 120; ++i) world.Frame(kDt);
    EXPECT_FALSE(called);
}

TEST(SkillsRouletteDrawTest, OverManySeedsEveryOpenElementIsDrawnAndNoneTwice) {
    for (int n : {4, 5}) {
        SCOPED_TRACE(n);
        std::vector<int> times(static_cast<std::size_t>(n), 0);
        // Each seed gives three picks, 900 in all. With four elements an even share is 225 and the
        // check asks for more than 112; with five it is 180 and more than 90. Half the even share
        // leaves room for chance, while a badly skewed shuffle still fails.
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            Engine::Random::Seed(seed);
            auto drawn = SkillsRouletteScreen::SettledOn(SkillsRouletteScreen::ShuffledOrder(n));
            ASSERT_EQ(drawn.size(), 3u);
            ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u);
            for (int d : drawn) ++times[static_cast<std::size_t>(d)];
        }
        // 900 picks: each element is drawn, none is left out for long.
        for (int i = 0; i < n; ++i) EXPECT_GT(times[static_cast<std::size_t>(i)], 900 / n / 2) << i;
    }
}

TEST(SkillsRouletteDrawTest, TheSettledSlotsAreTheLastThenTheFirstTwoOfTheOrderAndShortOrdersNameEachOnce) {
    // In {3, 0, 4, 1, 2} the last entry, 2, comes first, followed by 3 and 0 from the front. In
    // {1, 0} the last entry is 0 and the front gives 1; the second place is that same 0 again and
    // is left out, so short orders return fewer than three entries.
    EXPECT_EQ(SkillsRouletteScreen::SettledOn({3, 0, 4, 1, 2}), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(SkillsRouletteScreen::SettledOn({1, 0}), (std::vector<int>{0, 1}));
    EXPECT_EQ(SkillsRouletteScreen::SettledOn({0}), (std::vector<int>{0}));
    EXPECT_TRUE(SkillsRouletteScreen::SettledOn({}).empty());
    // One random draw per entry, as the list shuffle does.
    Engine::Random::Seed(9);
    // The counter is a running total, so only the difference between two readings tells what one
    // shuffle used.
    auto before = Engine::Random::drawCount();
    SkillsRouletteScreen::ShuffledOrder(5);
    EXPECT_EQ(Engine::Random::drawCount() - before, 5u);
}

TEST_F(SkillsRouletteTest, TwoElementsWithTheSameIconAreStillTwoElements) {
    std::vector<int> result;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::Seed(seed);
        // Indices 0 and 1 share an icon. Elements told apart by sprite name would merge here,
        // while the indices in the result must stay three different numbers.
        screen->PlayRoulleteAnimation({"icons/ice", "icons/ice", "icons/fire", "icons/earth"},
                                      [&](std::vector<int> r) { result = std::move(r); });
        // Seventy frames are about 1.17 s, longer than the 1.0 s spin, so each spin has ended
        // before the next seed starts another.
        for (int i = 0; i < 70; ++i) world.Frame(kDt);
        ASSERT_EQ(result.size(), 3u);
        EXPECT_EQ(std::set<int>(result.begin(), result.end()).size(), 3u) << "seed " << seed;
    }
}

TEST_F(SkillsRouletteTest, APinnedElementIsAlwaysDrawnAndShownAndTheOthersStillVary) {
    const std::vector<std::string> sprites{"icons/ice", "icons/fire", "icons/earth", "icons/lightning", "icons/light"};
    for (int pinned = 0; pinned < 5; ++pinned) {
        SCOPED_TRACE(pinned);
        std::vector<int> times(5, 0);
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            Engine::Random::Seed(seed);
            std::vector<int> result;
            // The callback writes to a result that lives for one pass of the loop. Stopping
            // earlier routines first keeps an old spin from calling back into a variable that is
            // gone, or from changing the slots under the new spin.
            screen->StopAllRoutines();
            screen->StartRoutine(screen->RouletteIconsAnimation(
                sprites, Engine::FloatCurve{}, [&](std::vector<int> r) { result = std::move(r); }, pinned));
            for (int i = 0; i < 60 && result.empty(); ++i) world.Frame(kDt);
            ASSERT_EQ(result.size(), 3u);
            EXPECT_EQ(std::set<int>(result.begin(), result.end()).size(), 3u);
            EXPECT_NE(std::find(result.begin(), result.end(), pinned), result.end()) << "seed " << seed;
            // What the slots show is what is armed.
            for (int j = 0; j < 3; ++j) EXPECT_EQ(Shown(j), sprites[static_cast<std::size_t>(result[static_cast<std::size_t>(j)])]);
            for (int d : result) ++times[static_cast<std::size_t>(d)];
        }
        // Forty seeds give 120 picks, of which the pinned element takes 40. The other 80 are
        // shared by four elements, about 20 each, so more than 5 is a loose lower bound.
        for (int i = 0; i < 5; ++i)
            if (i != pinned) EXPECT_GT(times[static_cast<std::size_t>(i)], 5) << "element " << i << " still drawn";
    }
}

TEST(SkillsRouletteDrawTest, IncludingAPinChangesNoOrderThatAlreadyDrawsItAndIgnoresAnUnknownPin) {
    struct Case {
        std::vector<int> order;
        int pinned;
        std::vector<int> after;
    } cases[] = {
        {{2, 0, 3, 1}, 1, {2, 0, 3, 1}},     // last: drawn already
        {{2, 0, 3, 1}, 0, {2, 0, 3, 1}},     // second: drawn already
        {{2, 0, 3, 1}, 3, {3, 0, 2, 1}},     // takes the first place
        {{4, 1, 0, 2, 3}, 0, {0, 1, 4, 2, 3}},
        {{2, 0, 3, 1}, -1, {2, 0, 3, 1}},
        {{2, 0, 3, 1}, 7, {2, 0, 3, 1}},
    };
    // Only the last, first and second places of an order are drawn, so a pin standing there
    // changes nothing. Otherwise it swaps with the first entry: in {4, 1, 0, 2, 3} the pinned 0
    // moves from the third place to the front and 4 takes its old place, so no element is lost or
    // doubled. The pins -1 and 7 are not in the list and leave it as it was.
    for (auto& c : cases) {
        std::vector<int> order = c.order;
        Client::PinnedElement::IncludeIn(order, c.pinned);
        EXPECT_EQ(order, c.after) << c.pinned;
    }
}
