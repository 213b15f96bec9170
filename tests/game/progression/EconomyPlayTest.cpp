// The economy in the game's own level scene (real screens, element assets and castle): the popup's
// second row, ranked weapons in battle, the castle upgrades on the castle, and what a defeat pays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/GameContentTest.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "framework/ClickSlotAction.h"
#include "framework/OrderableEvent.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Castle.h"
#include "game/flow/Fail.h"
#include "game/services/LevelStatistics.h"
#include "game/services/PlayerNeedWin.h"
#include "game/flow/ProgressSave.h"
#include "game/player/Player.h"
#include "game/player/RemoteWeapon.h"
#include "game/progression/CastleUpgrades.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"

namespace {

using Client::Game::CastleUpgrades;
using Kind = CastleUpgrades::Kind;

// Drives the scene through its own popup and buttons, then reads the results from the shared
// wallet, models and castle. Saved values a test depends on are put in the store before the scene
// loads. The helpers use ASSERT checks, which end only the helper that fails: the test itself goes
// on to its next line.
class EconomyPlayTest : public QuietGameContentTest {
protected:
    EconomyPlayTest() : QuietGameContentTest("sk-economy") {}
    void StartLobby(int coins, int experience = 0) {
        store->SetInt("money", coins);
        store->SetString("player-model", R"({"_openElementExperience":)" + std::to_string(experience) + "}");
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(1.0 / 60);
    }
    void Press(const char* path) {
        Engine::SceneObject* button = world->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        // Objects with a Button component are clicked through it; the others are expected to carry
        // a ClickAction, and one with neither would crash here on a null pointer.
        if (auto* b = button->GetComponent<Engine::Button>()) b->Click();
        else button->GetComponent<Tamsel::ClickAction>()->OnPointerClick({});
    }
    // Slot 0 sells door ranks and slot 3 the next element.
    Engine::SceneObject* Extra(int i) { return world->Find("upgrade-popup/Extras")->GetChild(i); }
    void BuyExtra(int i) {
        Engine::SceneObject* buy = Extra(i)->Find("Buy");
        ASSERT_TRUE(buy->activeInHierarchy());
        buy->GetComponent<Tamsel::ClickSlotAction>()->OnPointerClick({});
    }
    // The child positions are part of the popup's layout: in an extra slot child 0 shows the rank,
    // child 4 the card text, and child 2 holds the price as its own first child. Reordering
    // children in the scene breaks these lookups.
    std::string Text(Engine::SceneObject* slot, int child) { return slot->GetChild(child)->GetComponent<Engine::Text>()->text(); }
    std::string ExtraPrice(int i) { return Extra(i)->GetChild(2)->GetChild(0)->GetComponent<Engine::Text>()->text(); }
    int Coins() { return SharedLink::GetLink<Client::Money>()->amount(); }
    CastleUpgrades& Castle() { return *SharedLink::GetLink<CastleUpgrades>(); }
    Client::Playerr::PlayerModel& Model() { return *SharedLink::GetLink<Client::Playerr::PlayerModel>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60);
    }
};

TEST_F(EconomyPlayTest, TheSecondRowSellsCastleRanksAndTheNextElement) {
    StartLobby(400);
    Press("lobby-screen/UpgradeButton");
    ASSERT_EQ(world->Find("upgrade-popup/Extras")->childCount(), 4);
    EXPECT_EQ(Text(Extra(0), 0), "RANK 0");
    EXPECT_EQ(Text(Extra(0), 4), "DOOR HEALTH\n100%\nNEXT 120%");
    EXPECT_EQ(ExtraPrice(0), "50");
    BuyExtra(0);
    EXPECT_EQ(Coins(), 350);
    EXPECT_EQ(Castle().rank(Kind::Door), 1);
    EXPECT_EQ(Text(Extra(0), 0), "RANK 1");
    EXPECT_EQ(ExtraPrice(0), "56") << "the next rank is dearer";

    // Fire is next to open; bought, it gets its slot in the element row at once.
    ASSERT_TRUE(Extra(3)->activeSelf());
    EXPECT_EQ(Text(Extra(3), 4), "OPEN\nFIRE");
    EXPECT_EQ(ExtraPrice(3), "150");
    ASSERT_EQ(world->Find("upgrade-popup/Slots")->childCount(), 1);
    BuyExtra(3);
    // 350 - 150 leaves 200, deliberately short of the 250 that the following element costs.
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Model().openSkillsCount(), 2);
    EXPECT_EQ(world->Find("upgrade-popup/Slots")->childCount(), 2);
    EXPECT_EQ(Text(Extra(3), 4), "OPEN\nEARTH");
    EXPECT_EQ(ExtraPrice(3), "250");

    // Too few coins buy nothing; a click for a slot that is not there neither.
    BuyExtra(3);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Model().openSkillsCount(), 2);
    // The click is raised on the popup's own event, since a slot that does not exist has no button
    // to press. The row has slots 0 to 3, so index 9 must be ignored without a charge.
    auto& clicks = world->Find("upgrade-popup")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickSlotEvent>();
    clicks.Invoke({"castle-slot.upgrade", 9});
    EXPECT_EQ(Coins(), 200);

    // Bought progress is stored with the rest.
    Press("upgrade-popup/CloseButton");
    world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
    Frames(2);
    Client::ProgressSave::Save(std::nullopt);
    EXPECT_EQ(store->GetInt("castle-upgrade.door"), 1);
    // Nothing was earned by play here: the 3 is the experience that buying fire granted, which is
    // how the purchase survives in the save.
    EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":3})");
}

TEST_F(EconomyPlayTest, EveryElementOpenLeavesNoElementForSale) {
    // Experience 9 is enough to open every element of this level, so the fourth slot has nothing
    // to offer and is hidden while the castle slots stay.
    StartLobby(0, 9);
    Press("lobby-screen/UpgradeButton");
    EXPECT_FALSE(Extra(3)->activeSelf());
    EXPECT_TRUE(Extra(0)->activeSelf());
}

TEST_F(EconomyPlayTest, RanksArmAStrongerTopWeaponInTheBattle) {
    // Level index 2 is the last weapon level, the one from which ranks are sold.
    store->SetString("skill-ice", R"({"_levelIndex":2})");
    store->SetInt("rank.skill-ice", 3);  // two damage ranks and one of rate
    StartLobby(0);
    world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
    Frames(2);
    auto& weapons = SharedLink::GetLink<Client::Playerr::Player>()->weaponContainer();
    ASSERT_EQ(weapons.count(), 1);
    auto* splash = dynamic_cast<Client::PlayerWeapon::RemoteWeapon*>(weapons.GetWeapon(0));
    ASSERT_NE(splash, nullptr);
    // ice_splash_3 deals 42 every 0.8 s.
    using Client::Playerr::Skills::SkillModel;
    // Three ranks give two damage steps, and the result is rounded to the nearest whole number
    // rather than cut.
    EXPECT_EQ(splash->damage(), static_cast<int>(std::lround(42 * (1 + 2 * SkillModel::kDamagePerRank))));
    EXPECT_GT(splash->damage(), 42);
    // Rate divides the cooldown: one step makes shots more frequent, so the wait gets shorter than
    // 0.8 s.
    EXPECT_FLOAT_EQ(splash->cooldownDuration(), 0.8f / (1 + SkillModel::kRatePerRank));
}

TEST_F(EconomyPlayTest, TheDoorStartsStrongerAndMendsInTheLullsButNotOnceFallen) {
    store->SetInt("castle-upgrade.door", 2);
    store->SetInt("castle-upgrade.repair", 5);
    StartLobby(0);
    auto* castle = SharedLink::GetLink<Client::Game::Castle>();
    ASSERT_NE(castle, nullptr);
    // Two door ranks make 140%, so a base of 100 becomes 140, and the door starts full at the
    // raised maximum.
    EXPECT_EQ(castle->health().max(), 140);
    EXPECT_EQ(castle->health().current(), 140);
    castle->TakeDamage(30);
    Frames(60);  // a blow a second ago: no repair yet
    EXPECT_EQ(castle->health().current(), 110);
    Frames(5 * 60);  // quiet for three seconds, then 2.5% of 140 a second for about three more
    // 2.5% of 140 is 3.5 a second, so three seconds add about 10.5 to the 110 left. The range
    // allows for the exact frame at which mending begins.
    EXPECT_GE(castle->health().current(), 116);
    EXPECT_LE(castle->health().current(), 122);
    castle->TakeDamage(1000);
    // The same five seconds would be long enough for a standing door to start mending.
    Frames(5 * 60);
    EXPECT_EQ(castle->health().current(), 0) << "a fallen door stays down";
}

namespace {
// Answers the win question with no and asks the event to break off there, so the battle cannot end
// in a win while the test prepares its defeat.
void Unfinished(Client::PlayerNeedWin& w, Tamsel::CustomEvent::EventOptions& o) {
    w.value = false;
    o.needBreak = true;
}
}  // namespace

// A lost battle still pays for what it killed, with the coin upgrade, straight into the wallet.
TEST_F(EconomyPlayTest, ADefeatPaysForTheEnemiesKilled) {
    store->SetInt("castle-upgrade.coins", 2);
    StartLobby(5);
    auto* injector = world->Find("GameStates")->GetComponent<SharedObject>();
    using Action = Tamsel::CustomEvent::OrderableEvent<Client::PlayerNeedWin>::Action;
    // Removal further down must pass the same function and the same order, 100, as this call.
    injector->GetExternalEvent<Client::PlayerNeedWin>().Add(Action::Make(&Unfinished), 100);
    world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
    Frames(60);
    for (int i = 0; i < 20; ++i) Client::Game::LevelStatistics::ReportEnemyKilled("ice");
    // Read after the kills are reported, so the difference at the end is only what the defeat
    // itself pays.
    const int before = Coins();
    SharedLink::GetLink<Client::Game::Castle>()->health().ResetCurrent(0);
    // Waits at most 120 frames, two seconds of game time, and stops as soon as the Fail state is
    // active; the ASSERT after the loop tells a timeout from success.
    for (int i = 0; i < 120 && !world->Find("GameStates/Fail")->activeSelf(); ++i) Frames(1);
    injector->GetExternalEvent<Client::PlayerNeedWin>().Del(Action::Make(&Unfinished), 100);
    ASSERT_TRUE(world->Find("GameStates/Fail")->activeSelf());
    // The percentage applies to the sum, 60 x 110% = 66. Scaling each kill on its own and rounding
    // down would give 3 x 110% = 3 and only 60 in all.
    EXPECT_EQ(Coins() - before, 66) << "20 kills x 3 coins x 110%";
    EXPECT_EQ(Client::Game::LevelStatistics::Current()->coinsEarned(), 66);
}

}  // namespace
