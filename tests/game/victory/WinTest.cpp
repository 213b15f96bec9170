/*
 * Plays out a victory in a scene built from JSON text and checks its effects on experience,
 * screen, wallet and level loop. Enabling the WinState object starts everything: experience is
 * added to the player model, the screen opens and runs its bar, and the reward flies to the wallet
 * as coin images. A "win.next" click then makes the level loop load the following level after a
 * delay, which a scene factory only records. Model, wallet and loop are shared through SharedLink,
 * so tests call Progress() first, then Load(), then Win().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "framework/ClickEvent.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/progression/CoinParticlesCollector.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/Win.h"
#include "game/progression/WinScreen.h"
#include "game/ui/UiTypes.h"

using namespace Engine;
using Client::Game::Win;
using Client::Playerr::PlayerModel;
using Client::Playerr::Skills::SkillConfig;
using Client::Ui::CoinPartilces;

namespace {

constexpr float kDt = 1.0f / 60;

// The victory state of a level, its screen, the coin flight with its collector, the level loop
// and the player's progress, wired as a level scene wires them.
constexpr const char* kScene = R"({"objects": [
  {"name": "Links", "components": [{"type": "SharedLink", "_list": [
     {"ref": "screen", "component": "WinScreen"}, {"ref": "coins", "component": "CoinPartilces"}]}]},
  {"id": "screen", "name": "win-screen", "active": false, "components": [
     {"type": "WinScreen", "rewardLabel": {"ref": "reward", "component": "Text"},
      "_progressBarLabel": {"ref": "barLabel", "component": "Text"},
      "_progressBarAmountImage": {"ref": "bar", "component": "Image"},
      "_elementIconImage": {"ref": "icon", "component": "Image"},
      "_elementIconBackgroundImage": {"ref": "iconBack", "component": "Image"},
      "_elementNameLabel": {"ref": "elementName", "component": "Text"},
      "_rewardPoint": {"ref": "rewardPoint"}, "_nextButton": {"ref": "next"},
      "_state1": {"ref": "state1"}, "_state2": {"ref": "state2"}}],
   "children": [
     {"id": "reward", "name": "Reward", "components": [{"type": "Text"}]},
     {"id": "rewardPoint", "name": "RewardPoint", "position": [540, 900, 0]},
     {"id": "state1", "name": "State1", "children": [
        {"id": "bar", "name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]},
        {"id": "barLabel", "name": "BarLabel", "components": [{"type": "Text"}]},
        {"id": "icon", "name": "Icon", "components": [{"type": "Image", "imageType": "Filled"}]},
        {"id": "iconBack", "name": "IconBack", "components": [{"type": "Image"}]},
        {"id": "elementName", "name": "ElementName", "components": [{"type": "Text"}]}]},
     {"id": "state2", "name": "State2"},
     {"id": "next", "name": "NextButton", "components": [{"type": "Image"}]}]},
  {"name": "WinState", "active": false, "components": [{"type": "SharedObject"}, {"type": "Win"}]},
  {"id": "coins", "name": "CoinFlight", "components": [
     {"type": "SharedObject"},
     {"type": "CoinPartilces", "_templates": [{"ref": "coinImage"}, {"ref": "coinImage"}],
      "_targetPositions": [{"ref": "target"}, {"ref": "target"}]},
     {"type": "CoinParticlesCollector"}],
   "children": [{"id": "coinImage", "name": "CoinImage", "active": false, "components": [{"type": "Image"}]}]},
  {"id": "target", "name": "CoinTarget", "position": [900, 1800, 0]}
]})";

class WinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tamsel::RegisterFrameworkTypes();
        Engine::RegisterUiTypes();
        Client::RegisterUiTypes();
        Random::Seed(11);
        Log::StartCapture();
        // These keys live in the current store, which outlasts a single test. Without the cleanup,
        // progress saved by one test would be the starting point of the next.
        for (const char* key : {"level", "win-test-ice", "win-test-fire", "win-test-earth"})
            KeyValueStore::Current().DeleteKey(key);
        // Scene loads are recorded, not built.
        world.SetSceneFactory([this](const std::string& name, std::vector<std::unique_ptr<SceneObject>>&, std::string&) {
            // World time is kept beside the name so that a test can measure the delay between a
            // click and the load. No objects are added for the new scene.
            loads.push_back({name, world.time()});
            return true;
        });

        levels.levelsName({"level01", "level02", "level03"});
        SceneObject* loopObject = world.CreateObject("LevelLoop");
        // Keeps the loop alive through a scene load, since tests read its current level afterwards
        // and TearDown() still unlinks it.
        world.DontDestroyOnLoad(loopObject);
        loop = loopObject->AddComponent<Client::LevelLoopSystem::LevelLoadSystem>();
        loop->Init(&levels);
        SharedLink::AddLink(loop);
        SharedLink::AddLink(&money);
    }
    void TearDown() override {
        // The model is linked by Progress(), not by SetUp(), because it needs its elements first.
        SharedLink::DelLink(&model);
        SharedLink::DelLink(&money);
        SharedLink::DelLink(loop);
        Log::StopCapture();
    }

    // Elements in opening order with these thresholds, and the experience earned so far.
    void Progress(std::vector<int> thresholds, int experience) {
        // The order here is the opening order, and the three names allow at most three thresholds.
        const char* names[] = {"ice", "fire", "earth"};
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            auto c = std::make_unique<SkillConfig>();
            c->name(names[i]);
            c->sprite = std::string("icons/") + names[i];
            c->experienceForOpen = thresholds[i];
            c->saveKey = std::string("win-test-") + names[i];
            configs.push_back(std::move(c));
        }
        // The model is given plain pointers, so the configs stay owned by the fixture for as long
        // as the test runs.
        std::vector<SkillConfig*> raw;
        for (auto& c : configs) raw.push_back(c.get());
        model.Init();
        model.LoadElements(raw);
        bool opened = false;
        // Experience is earned one point at a time, the same way a win adds it, so elements open
        // along the way as they would in play.
        for (int i = 0; i < experience; ++i) model.AddSkillsExperience(opened);
        SharedLink::AddLink(&model);
    }
    // WinState and win-screen are both inactive in the scene text, so loading alone doesn't start
    // a victory.
    void Load() {
        for (auto& r : Content::BuildFromText(kScene, "scenes/win.scene.json")) world.Attach(std::move(r));
        winState = world.Find("WinState");
        screen = world.Find("win-screen");
    }
    // The victory runs when the object becomes active. To win a second time, a test has to
    // deactivate it first.
    void Win() {
        winState->SetActive(true);
    }
    void Run(float seconds) {
        // The small slack keeps rounding in the summed time from adding a frame: 0.75 s should be
        // 45 frames, but a sum just below 0.75 would start a 46th.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
    }
    std::string Label(const char* path) { return world.Find(path)->GetComponent<Text>()->text(); }
    float Fill(const char* path) { return world.Find(path)->GetComponent<Image>()->fillAmount(); }
    // Raises the click straight on WinState's shared object, which works while that object is
    // inactive too. Tests use this to show that such clicks are ignored.
    void Click(const std::string& name) {
        Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>& e =
            winState->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickEvent>();
        e.Invoke({name});
    }

    World world;
    Client::Money money;
    PlayerModel model;
    std::vector<std::unique_ptr<SkillConfig>> configs;
    Client::LevelLoopSystem::LevelLoopSystemConfig levels;
    Client::LevelLoopSystem::LevelLoadSystem* loop = nullptr;
    struct SceneLoad {
        std::string name;
        double time;
    };
    std::vector<SceneLoad> loads;
    SceneObject* winState = nullptr;
    SceneObject* screen = nullptr;
};

TEST_F(WinTest, AWinAddsExperienceAndRunsTheBarTowardTheNextElement) {
    // Ice opens at 0 and fire needs 3. One point is already earned and the win adds another, so
    // fire stands at 2 of 3 and remains closed.
    Progress({0, 3, 3}, 1);
    Load();
    Win();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(world.Find("win-screen/State1")->activeSelf());
    EXPECT_FALSE(world.Find("win-screen/State2")->activeSelf());
    EXPECT_EQ(model.openElementExperience(), 2);
    EXPECT_EQ(Label("win-screen/State1/ElementName"), "fire");
    EXPECT_EQ(world.Find("win-screen/State1/IconBack")->GetComponent<Image>()->sprite(), "icons/fire");
    EXPECT_EQ(Label("win-screen/Reward"), "100");
    EXPECT_EQ(Label("win-screen/State1/BarLabel"), "34%") << "the first step runs at once";

    // The bar moves from 1/3 to 2/3 in 1.5 s, so half of that time gives 1/2.
    Run(0.75f);
    EXPECT_EQ(Label("win-screen/State1/BarLabel"), "50%");
    Run(0.75f);
    EXPECT_FLOAT_EQ(Fill("win-screen/State1/Bar"), 2.0f / 3);
    EXPECT_FLOAT_EQ(Fill("win-screen/State1/Icon"), 2.0f / 3);
    EXPECT_EQ(Fill("win-screen/State1/IconBack"), 1.0f) << "the background icon is never filled";
    EXPECT_EQ(Label("win-screen/State1/BarLabel"), "67%");
    // Fire isn't open yet, so the line about an opened element must be absent.
    EXPECT_FALSE(Log::Contains("Win.OnEnable(open", LogLevel::Info));
}

TEST_F(WinTest, AWinThatOpensTheNextElementShowsItRunsTheBarFullAndLogsIt) {
    // Two points plus the one from this win reach fire's threshold of 3.
    Progress({0, 3, 3}, 2);
    Load();
    Win();
    // The screen names the element this win completed, not the one that comes after it.
    EXPECT_EQ(Label("win-screen/State1/ElementName"), "fire");
    EXPECT_EQ(model.openSkillsCount(), 2);
    EXPECT_TRUE(Log::Contains("Win.OnEnable(open player-element-fire)", LogLevel::Info));
    // A little longer than the 1.5 s the bar needs, so it has stopped at its end.
    Run(1.6f);
    EXPECT_EQ(Label("win-screen/State1/BarLabel"), "100%");
    EXPECT_EQ(Fill("win-screen/State1/Bar"), 1.0f);
}

TEST_F(WinTest, WithEveryElementOpenTheSecondGroupShowsAndNoExperienceIsAdded) {
    // Both thresholds are 0, so both elements are open without any experience and there is none
    // left to work toward.
    Progress({0, 0}, 0);
    Load();
    Win();
    EXPECT_FALSE(world.Find("win-screen/State1")->activeSelf());
    EXPECT_TRUE(world.Find("win-screen/State2")->activeSelf());
    EXPECT_EQ(model.openElementExperience(), 0);
    // As long as a full bar run, so a bar that had been started would show a fill by now.
    Run(1.5f);
    EXPECT_EQ(Fill("win-screen/State1/Bar"), 0.0f) << "no bar animation";
    // Two seconds in all, past the arrival of the last coin image at 1.175 s.
    Run(0.5f);
    EXPECT_EQ(money.amount(), 100) << "the reward is paid all the same";
}

TEST_F(WinTest, TheRewardReachesTheWalletAsSixteenThenSevenTimesTwelveWhileTheImagesArrive) {
    Progress({0, 3}, 0);
    Load();
    // A starting balance other than 0 shows that the reward is added to the wallet and doesn't
    // replace it: 5 becomes 105.
    money.amount(5);
    Win();
    auto* coins = world.Find("CoinFlight")->GetComponent<CoinPartilces>();
    EXPECT_EQ(coins->coinsInFlight(), 8);
    EXPECT_EQ(money.amount(), 5) << "nothing is paid before an image arrives";

    // Image i arrives 1 + 0.025 i seconds after the start: at 60 frames a second, the first in
    // frame 60 and the rest every one or two frames after.
    std::vector<int> paid;
    int last = money.amount();
    // Eighty frames are about 1.33 s, enough for the last image at 1.175 s. Only frames in which
    // the wallet changed leave an entry in `paid`.
    for (int frame = 1; frame <= 80; ++frame) {
        world.Frame(kDt);
        if (money.amount() != last) paid.push_back(money.amount() - last);
        last = money.amount();
        // The first image is due in frame 60. The check stops one frame short of the frame before
        // it, so rounding in the summed time can't fail it.
        if (frame < 59) {
            ASSERT_EQ(money.amount(), 5) << "frame " << frame;
        }
    }
    EXPECT_EQ(money.amount(), 105);
    EXPECT_EQ(coins->coinsInFlight(), 0);
    int total = 0;
    for (int p : paid) total += p;
    EXPECT_EQ(total, 100);
    ASSERT_FALSE(paid.empty());
    EXPECT_EQ(paid.front(), 16) << "the first image carries the remainder";
    // Images are 1.5 frames apart, so a slightly uneven step could let two land together and pay
    // 24. A multiple of 12 is therefore asked for, not 12 itself.
    for (std::size_t i = 1; i < paid.size(); ++i) EXPECT_EQ(paid[i] % 12, 0) << "later images carry 12 each";
    EXPECT_GE(paid.size(), 5u) << "the coins arrive over several frames, not at once";
}

TEST_F(WinTest, NextHidesTheButtonAtOnceAndLoadsTheNextLevelOneSecondLater) {
    Progress({0, 3}, 0);
    Load();
    Win();
    world.Frame(kDt);
    // Read before the click, so the delay is measured from the moment the button was used.
    double clicked = world.time();
    Click("win.next");
    EXPECT_FALSE(world.Find("win-screen/NextButton")->activeSelf());
    // 0.9 s and then 0.2 s more enclose the one-second delay from both sides: no load before it,
    // exactly one after.
    Run(0.9f);
    EXPECT_TRUE(loads.empty());
    Run(0.2f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "level02");
    // A load can only happen on a frame, so it may come up to one frame late.
    EXPECT_NEAR(loads[0].time - clicked, 1.0, kDt + 1e-6);
    // The saved level is an index counted from zero, so level02 is stored as 1.
    EXPECT_EQ(KeyValueStore::Current().GetInt("level"), 1);
    EXPECT_EQ(loop->current(), 1);
}

TEST_F(WinTest, OtherClicksAndClicksWhileInactiveDoNothing) {
    Progress({0, 3}, 0);
    Load();
    // If this early click were remembered, it would hide the button or cause a load once the
    // victory starts.
    Click("win.next");  // before the victory
    Win();
    Click("fail.retry");
    EXPECT_TRUE(world.Find("win-screen/NextButton")->activeSelf());
    // The button was still visible up to here, so it is the inactive state that has to stop the
    // next click.
    winState->SetActive(false);
    Click("win.next");
    // Longer than the one-second delay, so a load started by any of the three clicks would have
    // been recorded.
    Run(1.5f);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(world.Find("win-screen/NextButton")->activeSelf());
}

}  // namespace

TEST_F(WinTest, TheRewardFollowsTheDifficulty) {
    Progress({0, 3}, 0);
    Load();
    struct Case {
        const char* difficulty;
        int reward;
    } cases[] = {{"easy", 75}, {"hard", 150}};
    // Both cases run in one fixture. Each win adds a point of experience, reaching 2 at the end,
    // which stays below fire's threshold of 3 and keeps the second win like the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Set before the victory starts, because the label is checked right after Win(). Against
        // the usual 100, easy pays three quarters and hard one and a half times as much.
        KeyValueStore::Current().SetString("settings.difficulty", c.difficulty);
        money.amount(0);
        Win();
        EXPECT_EQ(Label("win-screen/Reward"), std::to_string(c.reward));
        // Long enough for every image to land, so no coin from one case is paid into the next
        // one's wallet.
        Run(3);
        EXPECT_EQ(money.amount(), c.reward);
        // Switched off so that the next Win() is a real activation; enabling an object that is
        // already active would start nothing.
        winState->SetActive(false);
    }
    // The setting sits in the shared current store, and the other tests here expect the reward of
    // 100 that applies without it.
    KeyValueStore::Current().DeleteKey("settings.difficulty");
}
