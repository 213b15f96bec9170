// The upgrade popup of the game's own lobby (the real screens and element assets): slots, prices,
// levels and payment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ClickSlotAction.h"
#include "framework/ClickSlotEvent.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/flow/ServicesInit.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"

namespace {

// Runs the popup inside the loaded first level. Tests write a save, load the scene, and then press
// buttons by their path; results are read both from the texts on screen and from the wallet and
// player model behind them.
class UpgradePopupTest : public GameContentTest {
protected:
    void SetUp() override {
        // The types have to be known before the game's content is opened and its scenes are
        // loaded.
        Client::RegisterGameTypes();
        Engine::Log::StartCapture();
        OpenGameContent(std::string("sk-upgrade-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        Engine::Log::StopCapture();
        CloseGameContent();
    }
    // The first level with that much in the wallet and that much element experience, in the lobby.
    void StartLobby(int coins, int experience = 0) {
        // Coins and experience go into the store before the scene loads, so that the wallet and
        // the player model start from them.
        store->SetInt("money", coins);
        store->SetString("player-model", R"({"_openElementExperience":)" + std::to_string(experience) + "}");
        // A failed ASSERT leaves just this helper, not the test that called it; it also requires
        // the helper to return void.
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(1.0 / 60);
    }
    void Press(const char* path) {
        Engine::SceneObject* button = world->Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Click would be called on a hidden button as well, so visibility, including that of its
        // parents, is checked first.
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        button->GetComponent<Engine::Button>()->Click();
    }
    void Buy(int slot) {
        Engine::SceneObject* buy = Slot(slot)->Find("Buy");
        ASSERT_TRUE(buy->activeInHierarchy());
        // The buy button reports through a slot action, not through a plain Button, so the click
        // is handed to that component.
        buy->GetComponent<Tamsel::ClickSlotAction>()->OnPointerClick({});
    }
    Engine::SceneObject* Slots() { return world->Find("upgrade-popup/Slots"); }
    Engine::SceneObject* Slot(int i) { return Slots()->GetChild(i); }
    // Slot parts are found by position: 0 is the level text, 1 the alternative button, 2 the buy
    // button with the price as its first child, and 3 the icon. Reordering them in the content
    // breaks these helpers.
    std::string LevelText(int i) { return Slot(i)->GetChild(0)->GetComponent<Engine::Text>()->text(); }
    std::string PriceText(int i) { return Slot(i)->GetChild(2)->GetChild(0)->GetComponent<Engine::Text>()->text(); }
    bool BuyShown(int i) { return Slot(i)->GetChild(2)->activeSelf(); }
    int Coins() { return SharedLink::GetLink<Client::Money>()->amount(); }
    Client::Playerr::PlayerModel& Model() { return *SharedLink::GetLink<Client::Playerr::PlayerModel>(); }

};

TEST_F(UpgradePopupTest, ABuyPaysThePriceRaisesTheLevelAndShowsTheNextPrice) {
    StartLobby(15);  // ice: cost 10 from level 1, 10 more per level
    Press("lobby-screen/UpgradeButton");
    ASSERT_TRUE(world->Find("upgrade-popup")->activeSelf());
    // With no experience a single element is open, and each open element gets one slot.
    ASSERT_EQ(Slots()->childCount(), 1);
    EXPECT_EQ(Slot(0)->name(), "0");
    EXPECT_EQ(LevelText(0), "LVL 1");
    EXPECT_EQ(PriceText(0), "10");
    EXPECT_EQ(Slot(0)->GetChild(3)->GetComponent<Engine::Image>()->sprite(), "icons/ice");
    EXPECT_FALSE(Slot(0)->GetChild(1)->activeSelf()) << "the alternative button is never asked for";

    Buy(0);
    // 15 coins less the price of 10 leave 5, and the next price is 10 + 10 = 20.
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Model().GetSkill(0)->levelIndex(), 1);
    EXPECT_EQ(LevelText(0), "LVL 2");
    EXPECT_EQ(PriceText(0), "20");

    Buy(0);  // 5 coins do not pay 20
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Model().GetSkill(0)->levelIndex(), 1);
    EXPECT_EQ(LevelText(0), "LVL 2");
}

TEST_F(UpgradePopupTest, ExactlyEnoughCoinsBuyAndAMaxedElementOffersNothing) {
    // 30 is the sum of the two prices, 10 and 20, so the second purchase must succeed with nothing
    // left over.
    StartLobby(30);
    Press("lobby-screen/UpgradeButton");
    Buy(0);  // 10
    Buy(0);  // 20: exactly what is left
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(LevelText(0), "LVL 3");
    EXPECT_FALSE(BuyShown(0)) << "level 3 is the last";
    EXPECT_FALSE(Slot(0)->GetChild(1)->activeSelf());

    // With 1000 coins in the wallet, lack of money cannot be the reason the next click is refused.
    SharedLink::GetLink<Client::Money>()->amount(1000);
    // A click that still arrives for the maxed slot changes nothing.
    world->Find("upgrade-popup")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickSlotEvent>().Invoke(
        {"skill-slot.upgrade", 0});
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Model().GetSkill(0)->levelIndex(), 2);
}

TEST_F(UpgradePopupTest, ReopeningKeepsOneSlotPerOpenElementAndCloseReturnsToTheLobby) {
    // Level index 2 is the third and last level, so fire must come up as LVL 3 without a buy
    // button. The save has to be there before the lobby starts.
    store->SetString("skill-fire", R"({"_levelIndex":2})");
    StartLobby(0, 9);  // all four elements open
    // Opening three times would show slots piling up if the old ones were not replaced or reused.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Press("lobby-screen/UpgradeButton");
        ASSERT_EQ(Slots()->childCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Slot(i)->name(), std::to_string(i));
            // The icon is compared with the model of the same index, which ties slot order to
            // element order.
            EXPECT_EQ(Slot(i)->GetChild(3)->GetComponent<Engine::Image>()->sprite(), Model().GetSkill(i)->sprite());
        }
        EXPECT_EQ(LevelText(1), "LVL 3");
        EXPECT_FALSE(BuyShown(1));
        EXPECT_TRUE(BuyShown(3));
        EXPECT_EQ(PriceText(3), "25");  // lightning starts dearer
        Press("upgrade-popup/CloseButton");
        EXPECT_FALSE(world->Find("upgrade-popup")->activeSelf());
        EXPECT_TRUE(world->Find("lobby-screen")->activeSelf());
    }
    // Clicks while the popup is closed buy nothing.
    SharedLink::GetLink<Client::Money>()->amount(100);
    // The same event is raised on the lobby screen, which is active while the popup is closed.
    world->Find("lobby-screen")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickSlotEvent>().Invoke(
        {"skill-slot.upgrade", 0});
    EXPECT_EQ(Coins(), 100);
}

// A tampered negative experience reads as none, which still opens the first element.
TEST_F(UpgradePopupTest, NegativeSavedExperienceShowsOnlyTheFirstElement) {
    // -1 lies below the first element's threshold, yet the popup must open with the same single
    // slot as for 0.
    StartLobby(50, -1);
    Press("lobby-screen/UpgradeButton");
    EXPECT_TRUE(world->Find("upgrade-popup")->activeSelf());
    EXPECT_EQ(Slots()->childCount(), 1);
}

}  // namespace
