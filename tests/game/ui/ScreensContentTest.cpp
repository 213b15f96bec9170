/*
 * Loads the authored screen templates into a world and checks them as a player meets them: objects
 * at agreed paths, named links, button clicks, slot choice, positions and the coin reward. The
 * fixture links a Money, builds the screens, listens for click events through the lobby screen's
 * SharedObject and runs one frame before a test starts. Tests then show a screen and press it
 * through InputFeed, with frames in between so that input and layout take effect. Positions are in
 * screen pixels with y growing upwards, and a derived fixture repeats the setup on a half-size
 * screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "game/GameTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ClickEvent.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "framework/TouchInput.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"
#include "game/progression/WinScreen.h"
#include "game/player/ChooseWidget.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Kept outside the fixture because the handler is a plain function with no access to it. SetUp
// empties it, so names from one test do not reach the next.
std::vector<std::string> clicks;
void RecordClick(Tamsel::ClickEvent& e, Tamsel::CustomEvent::EventOptions&) { clicks.push_back(e.name); }

// The game's authored screens, placed in a scene as a level places them.
class ScreensContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        Client::RegisterGameTypes();
        // SetUp runs after construction, so this virtual call reaches a derived fixture's size. It
        // comes before the screens are built, so their first layout already uses it.
        world.screenSize(ScreenSize());
        // Linked before the screens are built, so the money can be found from their first frame
        // on.
        SharedLink::AddLink(&money);
        for (auto& r : Content::BuildFromText(R"({"objects": [{"instance": "templates/ui/screens.json"}]})",
                                              "scenes/screens.scene.json"))
            world.Attach(std::move(r));
        clicks.clear();
        Event().Add(Handler::Make(&RecordClick), 100);
        world.Frame(kDt);
    }
    // Runs while the world still exists, which Event() needs to find the lobby screen. The handler
    // is removed with the same function and the same 100 it was added with.
    void TearDown() override {
        Event().Del(Handler::Make(&RecordClick), 100);
        SharedLink::DelLink(&money);
    }
    virtual Vec2 ScreenSize() const { return {1080, 1920}; }

    using Handler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
    // Found through the lobby screen even when a test has hidden it. Clicks from the fail and win
    // screens arrive here too, so one handler is enough.
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>& Event() {
        return world.Find("lobby-screen")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickEvent>();
    }
    // The frame after activation lets the screen lay itself out before a caller measures or taps
    // it. Other screens stay as they were, so a caller hides those that would be in the way.
    SceneObject* Show(const std::string& screen) {
        SceneObject* s = world.Find(screen);
        s->SetActive(true);
        world.Frame(kDt);
        return s;
    }
    // A failed lookup of the centre is recorded but does not stop the test; the point is then
    // returned as it stands.
    Vec2 Centre(const std::string& path) {
        Vec2 p;
        EXPECT_TRUE(world.Find(path)->GetComponent<RectTransform>()->ScreenCenter(p)) << path;
        return p;
    }
    // A frame follows the press and another the release, so the UI handles them as two separate
    // steps.
    void Tap(const std::string& path) {
        InputFeed::PointerDown(Centre(path));
        world.Frame(kDt);
        InputFeed::PointerUp();
        world.Frame(kDt);
    }

    // Declared before the world so that it is destroyed after it.
    Client::Money money;
    World world;
};

TEST_F(ScreensContentTest, TheAgreedPathsAndLinksAreThere) {
    for (const char* path : {"lobby-screen/StartButton", "game-screen/ChooseWidget/0", "game-screen/ChooseWidget/1",
                             "game-screen/ChooseWidget/2", "game-screen/castle-health-bar", "game-screen/drag-to-move-popup",
                             "win-screen/NextButton", "fail-screen/RetryButton"})
        EXPECT_NE(world.Find(path), nullptr) << path;
    // The link name and the object's own name must be the same text.
    for (const char* name : {"lobby-screen", "game-screen", "fail-screen", "win-screen", "castle-health-bar",
                             "drag-to-move-popup"})
        EXPECT_EQ(SharedLink::GetNamedLink<SceneObject>(name)->name(), name);
    EXPECT_NE(SharedLink::GetLink<Client::Ui::ChooseWidget>(), nullptr);
    EXPECT_NE(SharedLink::GetLink<Client::Game::WinScreen>(), nullptr);
    EXPECT_NE(SharedLink::GetLink<Client::Ui::CoinPartilces>(), nullptr);
    EXPECT_NE(SharedLink::GetLink<Tamsel::TouchInput>(), nullptr);
    EXPECT_TRUE(world.Find("lobby-screen")->activeSelf());
    for (const char* hidden : {"game-screen", "fail-screen", "win-screen"}) EXPECT_FALSE(world.Find(hidden)->activeSelf());
}

TEST_F(ScreensContentTest, TheRetryAndNextButtonsRaiseTheirClickNames) {
    Show("fail-screen");
    Tap("fail-screen/RetryButton");
    // Hidden so that it does not lie over the win screen when the next button is tapped.
    world.Find("fail-screen")->SetActive(false);
    Show("win-screen");
    Tap("win-screen/NextButton");
    EXPECT_EQ(clicks, (std::vector<std::string>{"fail.retry", "win.next"}));
}

TEST_F(ScreensContentTest, TappingASlotOfTheBattleScreenChoosesIt) {
    world.Find("lobby-screen")->SetActive(false);
    Show("game-screen");
    auto* widget = world.Find("game-screen/ChooseWidget")->GetComponent<Client::Ui::ChooseWidget>();
    EXPECT_EQ(widget->currentSlotId(), 0);
    Tap("game-screen/ChooseWidget/2");
    EXPECT_EQ(widget->currentSlotId(), 2);
    EXPECT_TRUE(world.Find("game-screen/ChooseWidget/2/Selected")->activeSelf());
    EXPECT_FALSE(world.Find("game-screen/ChooseWidget/0/Selected")->activeSelf());
    EXPECT_TRUE(world.Find("game-screen/drag-to-move-popup")->activeSelf());
    // Choosing a slot is not a click event, so nothing is recorded.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScreensContentTest, TheSlotsSitSideBySideInsideThePortraitScreen) {
    world.Find("lobby-screen")->SetActive(false);
    Show("game-screen");
    // With -1 as the start, the first slot's centre must lie beyond x = 199, and later ones more
    // than 200 pixels to the right of the one before.
    float lastX = -1;
    for (const char* slot : {"game-screen/ChooseWidget/0", "game-screen/ChooseWidget/1", "game-screen/ChooseWidget/2"}) {
        Vec2 c = Centre(slot);
        EXPECT_GT(c.x, lastX + 200) << slot;
        EXPECT_GT(c.x, 0);
        EXPECT_LT(c.x, 1080);
        EXPECT_LT(c.y, 500) << "along the bottom";
        lastX = c.x;
    }
    Vec2 bar = Centre("game-screen/castle-health-bar");
    // Half of the 1080 pixel width, so the bar is centred.
    EXPECT_NEAR(bar.x, 540, 1);
    EXPECT_GT(bar.y, 1600) << "along the top";
}

// On a screen half the reference size the canvases are drawn at half scale.
class HalfScreenContentTest : public ScreensContentTest {
protected:
    Vec2 ScreenSize() const override { return {540, 960}; }
};

TEST_F(HalfScreenContentTest, TheRewardFliesFromTheRewardIconToTheCounterOnScreenAndIsPaid) {
    world.Find("lobby-screen")->SetActive(false);
    Show("win-screen");
    auto* screen = SharedLink::GetLink<Client::Game::WinScreen>();
    auto* coins = SharedLink::GetLink<Client::Ui::CoinPartilces>();
    Vec3 start = screen->GetRewardPoint();
    Vec2 target = Centre("win-screen/CoinTarget");
    // The 100 is the sum that must reach the money, and the 8 is the number of images expected in
    // flight.
    coins->Play(Client::Ui::CoinPartilces::Space::CameraCanvas, start, 100, 8, 0);

    std::vector<SceneObject*> images;
    // Inactive children are skipped, so the count covers only images in use.
    for (auto& c : world.Find("coin-flight/CoinFlight")->children())
        if (c->activeSelf()) images.push_back(c.get());
    ASSERT_EQ(images.size(), 8u);
    Vec3 first = images[0]->transform()->position();
    EXPECT_NEAR(first.x, start.x, 0.6f) << "images start at the reward icon, in screen pixels";
    EXPECT_NEAR(first.y, start.y, 0.6f);
    // 50 frames are about 0.83 s, when the images are still under way and nothing has been paid.
    // The 30 further on bring it to about 1.33 s, when the whole sum must have arrived.
    for (int i = 0; i < 50; ++i) world.Frame(kDt);
    Vec2 along = (target - Vec2{start.x, start.y}).normalized();
    for (SceneObject* image : images) {
        Vec3 p = image->transform()->position();
        Vec2 d{p.x - start.x, p.y - start.y};
        // With a unit direction, this cross product is the distance in pixels from the straight
        // line to the counter, and the dot product below is the progress along it. For direction
        // (1, 0) and an offset of (30, 0.5), they are 0.5 off the line and 30 forward, which
        // passes.
        EXPECT_LT(std::abs(d.x * along.y - d.y * along.x), 1.0f) << "on the way from the reward to the counter";
        EXPECT_GT(d.x * along.x + d.y * along.y, 0.0f);
        EXPECT_TRUE(p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960) << "on the screen";
    }
    EXPECT_EQ(money.amount(), 0);
    for (int i = 0; i < 30; ++i) world.Frame(kDt);
    EXPECT_EQ(money.amount(), 100);
    EXPECT_EQ(world.Find("win-screen/CoinTarget/Count")->GetComponent<Text>()->text(), "100");
}

}  // namespace
