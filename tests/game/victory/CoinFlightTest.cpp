/*
 * Sends coin images across a small scene built from JSON text, with frames stepped by hand, and
 * checks how an amount becomes money in the wallet. Play() splits the amount over images that fly
 * to a target; those landing in the same frame are reported as one sum, which the listener records
 * in `raised` while the collector pays the wallet. The wallet is reached through SharedLink, so it
 * is linked before the scene is built and unlinked after each test. The scene's counter in turn
 * follows the wallet.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/flow/ProgressSave.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"
#include "game/ui/UiTypes.h"

using namespace Engine;
using Client::Ui::CoinPartilces;

namespace {

constexpr float kDt = 1.0f / 60;

// A coin flight with its collector and a counter, seen by a main camera at the origin looking
// along +Z. Target 1 sits at (1000, 1800).
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
  {"name": "CoinFlight", "components": [
     {"type": "SharedObject"},
     {"type": "CoinPartilces", "_templates": [{"ref": "coinImage"}, {"ref": "coinImage"}],
      "_targetPositions": [{"ref": "target0"}, {"ref": "target1"}]},
     {"type": "CoinParticlesCollector"}],
   "children": [{"id": "coinImage", "name": "CoinImage", "active": false, "components": [{"type": "Image"}]}]},
  {"id": "target0", "name": "Target0", "position": [100, 1800, 0]},
  {"id": "target1", "name": "Target1", "position": [1000, 1800, 0]},
  {"name": "Counter", "components": [{"type": "SharedObject"}, {"type": "CoinWidget", "_label": {"ref": "count", "component": "Text"}}],
   "children": [{"id": "count", "name": "Count", "components": [{"type": "Text"}]}]}
]})";

class CoinFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All three registrations come before the scene is built, because its components are
        // looked up by type name.
        Tamsel::RegisterFrameworkTypes();
        Engine::RegisterUiTypes();
        Client::RegisterUiTypes();
        // A fixed seed makes any random part of a flight the same on every run.
        Random::Seed(5);
        SharedLink::AddLink(&money);
        for (auto& r : Content::BuildFromText(kScene, "scenes/coins.scene.json")) world.Attach(std::move(r));
        coins = world.Find("CoinFlight")->GetComponent<CoinPartilces>();
        coins->SubscribeCoinsAdd(&listener, [this](int n) { raised.push_back(n); });
    }
    void TearDown() override { SharedLink::DelLink(&money); }

    // The template image is itself a child of CoinFlight but stays inactive, so filtering on the
    // active flag leaves just the images in flight.
    std::vector<SceneObject*> Images() const {
        std::vector<SceneObject*> out;
        for (auto& c : world.Find("CoinFlight")->children())
            if (c->activeSelf()) out.push_back(c.get());
        return out;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }

    World world;
    Client::Money money;
    Engine::Object listener;
    CoinPartilces* coins = nullptr;
    std::vector<int> raised;
};

TEST_F(CoinFlightTest, ACountOfZeroOrLessSendsOneImageWithTheWholeAmount) {
    for (int count : {0, -3}) {
        raised.clear();
        coins->Play(CoinPartilces::Space::CameraCanvas, {500, 500, 0}, 30, count, 1);
        EXPECT_EQ(coins->coinsInFlight(), 1);
        // A single image flies for one second, which is 60 frames; the extra one covers rounding
        // in the summed frame times.
        Run(61);
        EXPECT_EQ(raised, std::vector<int>{30});
    }
    // Two rounds of 30. The wallet agrees with the reports, so no amount was paid twice or lost.
    EXPECT_EQ(money.amount(), 60);
    EXPECT_TRUE(Images().empty()) << "arrived images are removed";
}

TEST_F(CoinFlightTest, ImagesArrivingInOneFrameAreReportedOnceWithTheirSum) {
    coins->Play(CoinPartilces::Space::CameraCanvas, {500, 500, 0}, 7, 1, 1);
    // Started in the same frame but sent to the other target, which shows that the sum is taken
    // over all arrivals and not per target: 7 + 5 = 12.
    coins->Play(CoinPartilces::Space::CameraCanvas, {200, 300, 0}, 5, 1, 0);
    Run(61);
    EXPECT_EQ(raised, std::vector<int>{12});
    EXPECT_EQ(money.amount(), 12);
}

TEST_F(CoinFlightTest, TheSplitGivesTheRemainderToTheFirstImage) {
    struct Case {
        int amount, count;
        std::vector<int> expected;  // what each image pays, in order of arrival
    };
    // Each image gets the whole quotient and the first also the remainder. 100 / 8 is 12 with 4
    // left, so the first carries 16; 2 / 4 is 0 with 2 left, so the first carries everything.
    const Case cases[] = {{100, 8, {16, 12, 12, 12, 12, 12, 12, 12}}, {10, 3, {4, 3, 3}}, {2, 4, {2, 0, 0, 0}}};
    for (const Case& c : cases) {
        raised.clear();
        coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, c.amount, c.count, 1);
        // One frame per 0.025 s stagger would merge arrivals at 60 fps; step finely instead.
        for (int i = 0; i < 1200 && coins->coinsInFlight() > 0; ++i) world.Frame(0.001f);
        // The loop above covers at most 1.2 s, enough for the last of eight images, which lands
        // after 1.175 s. Its 1 ms steps put 25 frames between two arrivals, so `raised` has one
        // entry per paying image.
        std::vector<int> paid = raised;
        // An image carrying 0 pays nothing and raises nothing.
        std::vector<int> expected;
        for (int v : c.expected)
            if (v > 0) expected.push_back(v);
        EXPECT_EQ(paid, expected) << c.amount << " in " << c.count;
    }
}

TEST_F(CoinFlightTest, ASaveCountsTheCoinsInFlightAndStopsAtTheIntLimitAsTheWalletDoes) {
    // The second case passes the limit only when wallet and flight are added; in the third the
    // flights alone already do. The last stays below it: 5 + 100 + 10 = 115.
    struct Case {
        int wallet;
        std::vector<int> flights;
        int saved;
    } cases[] = {
        {INT_MAX, {100}, INT_MAX},
        {INT_MAX - 40, {100}, INT_MAX},
        {0, {INT_MAX, INT_MAX}, INT_MAX},
        {5, {100, 10}, 115},
    };
    // A store of the test's own, made current before the save so that the shared one isn't
    // written. It is local, so the current store is reset before it goes out of scope.
    Engine::KeyValueStore memory;
    Engine::KeyValueStore::SetCurrent(&memory);
    // Save() is not handed the flight, so it has to be linked for its coins to be counted. The
    // fixture links only the wallet.
    SharedLink::AddLink(coins);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        money.amount(c.wallet);
        for (int amount : c.flights) coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, amount, 8, 1);
        // Called right after Play() with no frame in between, so the whole amount is still in the
        // air and the wallet holds just `c.wallet`.
        Client::ProgressSave::Save(std::nullopt);
        EXPECT_EQ(memory.GetInt("money"), c.saved);
        Run(90);  // the last of eight images arrives after 1.175 s
        EXPECT_EQ(money.amount(), c.saved) << "the wallet ends where the save said";
    }
    SharedLink::DelLink(coins);
    Engine::KeyValueStore::SetCurrent(nullptr);
}

TEST_F(CoinFlightTest, AWorldPointStartsWhereItIsOnTheScreenAtPlayAndLaterCameraMotionIsIgnored) {
    coins->Play(CoinPartilces::Space::World, {0, 0, 10}, 10, 1, 1);
    std::vector<SceneObject*> images = Images();
    ASSERT_EQ(images.size(), 1u);
    // The point lies straight ahead of the camera, so it starts at the middle of the screen. Depth
    // is dropped because the image lives on the flat canvas.
    Vec3 start = images[0]->transform()->position();
    EXPECT_NEAR(start.x, 540, 0.5f);
    EXPECT_NEAR(start.y, 960, 0.5f);
    EXPECT_EQ(start.z, 0);

    world.Find("Camera")->transform()->position({300, 0, 0});
    Run(30);
    Vec3 mid = images[0]->transform()->position();
    // Thirty frames are half of the one-second flight, so x should be midway from 540 to 1000, at
    // 770, and y midway from 960 to 1800, at 1380. A start recomputed from the moved camera would
    // miss this.
    Vec3 halfway = start + (Vec3{1000, 1800, 0} - start) * 0.5f;
    EXPECT_NEAR(mid.x, halfway.x, 1.0f);
    EXPECT_NEAR(mid.y, halfway.y, 1.0f);
}

TEST_F(CoinFlightTest, AnUnknownTargetIdIsRefusedWithoutAFlight) {
    // The scene has two targets, so 0 and 1 are the valid ids.
    coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, 10, 2, 5);
    EXPECT_EQ(coins->coinsInFlight(), 0);
}

TEST_F(CoinFlightTest, TheCounterShowsTheWalletAndRewritesOnlyWhenItChanges) {
    money.amount(42);
    world.Frame(kDt);
    Text* label = world.Find("Counter/Count")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "42");
    // A marker the counter would never write itself, so any rewrite becomes visible.
    label->text("stale");
    world.Frame(kDt);
    EXPECT_EQ(label->text(), "stale") << "an unchanged count leaves the label alone";
    money.Add(8);
    world.Frame(kDt);
    EXPECT_EQ(label->text(), "50");
    // The wallet still holds 50, so only forgetting the last shown count when the object is
    // enabled can bring the text back.
    world.Find("Counter")->SetActive(false);
    world.Find("Counter")->SetActive(true);
    label->text("");
    world.Frame(kDt);
    EXPECT_EQ(label->text(), "50") << "showing the counter again redraws it";
}

}  // namespace
