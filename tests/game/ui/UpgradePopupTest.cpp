// The upgrade popup of the game's own lobby (the real screens and element assets): slots, prices,
// levels and payment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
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

// Reads a content file straight from the source tree, past the engine's own loader, so expected
// values don't depend on the code under test. A missing or malformed file throws from the parser
// and fails the test.
nlohmann::json ContentJson(const std::string& path) {
    std::ifstream in(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content" / path);
    return nlohmann::json::parse(in);
}

class UpgradePopupTest : public GameContentTest {
protected:
    // Types are registered before the content is opened, because components are created by their
    // type names. The name passed on contains the running test's name, so each test hands over a
    // different one.
    void SetUp() override {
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
        // Both values go into the store before the scene loads, since the wallet and the player
        // model start from what is saved. Experience decides how many elements are open: 0 leaves
        // one, 9 opens four.
        store->SetInt("money", coins);
        store->SetString("player-model", R"({"_openElementExperience":)" + std::to_string(experience) + "}");
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(1.0 / 60);
    }
    // Demands a button that is visible together with its parents, so a press on a hidden screen
    // fails the test instead of quietly working.
    void Press(const char* path) {
        Engine::SceneObject* button = world->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        button->GetComponent<Engine::Button>()->Click();
    }
    // Checks only that the button shows, not that the coins suffice. A purchase the wallet can't
    // pay therefore still reaches the game, which has to refuse it.
    void Buy(int slot) {
        Engine::SceneObject* buy = Slot(slot)->Find("Buy");
        ASSERT_TRUE(buy->activeInHierarchy());
        buy->GetComponent<Tamsel::ClickSlotAction>()->OnPointerClick({});
    }
    Engine::SceneObject* Slots() { return world->Find("upgrade-popup/Slots"); }
    Engine::SceneObject* Slot(int i) { return Slots()->GetChild(i); }
    // The helpers below read a slot's children by position: 0 is the level text, 1 the alternative
    // button, 2 the buy button with the price as its first child, 3 the icon and 4 the text about
    // the next level. Reordering the slot's children breaks them.
    std::string LevelText(int i) { return Slot(i)->GetChild(0)->GetComponent<Engine::Text>()->text(); }
    std::string NextText(int i) { return Slot(i)->GetChild(4)->GetComponent<Engine::Text>()->text(); }
    std::string PriceText(int i) { return Slot(i)->GetChild(2)->GetChild(0)->GetComponent<Engine::Text>()->text(); }
    // Asks for the button's own flag, so the answer is the slot's choice and doesn't depend on
    // whether the popup is open.
    bool BuyShown(int i) { return Slot(i)->GetChild(2)->activeSelf(); }
    // Fetched through the link on every call, so no pointer is kept across a scene load.
    int Coins() { return SharedLink::GetLink<Client::Money>()->amount(); }
    Client::Playerr::PlayerModel& Model() { return *SharedLink::GetLink<Client::Playerr::PlayerModel>(); }
    static std::string DamageRankPercent() {
        // Rounded before the cast, because a product can land just under the whole number: 0.29 *
        // 100 is 28.999... in a double and would be cut to 28.
        return std::to_string(static_cast<int>(std::lround(Client::Playerr::Skills::SkillModel::kDamagePerRank * 100)));
    }

};

TEST_F(UpgradePopupTest, ABuyPaysThePriceRaisesTheLevelAndShowsTheNextPrice) {
    StartLobby(15);  // ice: cost 10 from level 1, 10 more per level
    Press("lobby-screen/UpgradeButton");
    ASSERT_TRUE(world->Find("upgrade-popup")->activeSelf());
    ASSERT_EQ(Slots()->childCount(), 1);
    EXPECT_EQ(Slot(0)->name(), "0");
    EXPECT_EQ(LevelText(0), "LVL 1");
    EXPECT_EQ(PriceText(0), "10");
    EXPECT_EQ(Slot(0)->GetChild(3)->GetComponent<Engine::Image>()->sprite(), "icons/ice");
    EXPECT_FALSE(Slot(0)->GetChild(1)->activeSelf()) << "the alternative button is never asked for";

    // 15 - 10 leaves 5 coins. The index goes from 0 to 1, shown as level 2, and the price becomes
    // 10 + 10 = 20.
    Buy(0);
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
    StartLobby(30);
    Press("lobby-screen/UpgradeButton");
    Buy(0);  // 10
    Buy(0);  // 20: exactly what is left
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(LevelText(0), "LVL 3");
    // Level 3 is the last weapon level: the same button now sells the first rank.
    EXPECT_TRUE(BuyShown(0));
    EXPECT_EQ(PriceText(0), "50");
    // rfind with position 0 asks whether the text starts with this head. The figures after it are
    // left to the template test below.
    EXPECT_EQ(NextText(0).rfind("RANK 1\n+" + DamageRankPercent() + "% DMG\n", 0), 0u) << NextText(0);

    // Every rank bought: nothing is offered any more, and a click that still arrives changes nothing.
    Client::Playerr::Skills::SkillModel& ice = *Model().GetSkill(0);
    // The rank is set on the model directly, without paying. The popup is then closed and opened
    // again so that the card is drawn from the new rank.
    ice.rank(ice.config()->maxRank);
    Press("upgrade-popup/CloseButton");
    Press("lobby-screen/UpgradeButton");
    EXPECT_FALSE(BuyShown(0)) << "the last rank is bought";
    EXPECT_FALSE(Slot(0)->GetChild(1)->activeSelf());
    EXPECT_EQ(LevelText(0), "RANK " + std::to_string(ice.config()->maxRank));
    EXPECT_EQ(NextText(0), "MAX RANK");
    // With 1000 coins, lack of money can't be the reason that nothing is bought.
    SharedLink::GetLink<Client::Money>()->amount(1000);
    // The event is raised by hand because the buy button is hidden and Buy() would stop at its own
    // visibility check.
    world->Find("upgrade-popup")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickSlotEvent>().Invoke(
        {"skill-slot.upgrade", 0});
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Model().GetSkill(0)->levelIndex(), 2);
    EXPECT_EQ(Model().GetSkill(0)->rank(), ice.config()->maxRank);
}

TEST_F(UpgradePopupTest, ReopeningKeepsOneSlotPerOpenElementAndCloseReturnsToTheLobby) {
    // Index 2 is the last weapon level. Together with all ranks bought, this leaves fire with
    // nothing to sell while the other elements still have offers.
    store->SetString("skill-fire", R"({"_levelIndex":2})");
    // Taken from the asset, so a new rank limit in the content needs no change here.
    const int fireRanks = ContentJson("assets/skills/fire.json").at("maxRank");
    store->SetInt("rank.skill-fire", fireRanks);  // every rank bought
    StartLobby(0, 9);  // all four elements open
    // Slots left over from an earlier opening would add up, giving 8 children in the second round
    // instead of 4.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Press("lobby-screen/UpgradeButton");
        ASSERT_EQ(Slots()->childCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Slot(i)->name(), std::to_string(i));
            EXPECT_EQ(Slot(i)->GetChild(3)->GetComponent<Engine::Image>()->sprite(), Model().GetSkill(i)->sprite());
        }
        // Slots follow the order in which elements open, so fire is slot 1 and lightning slot 3.
        EXPECT_EQ(LevelText(1), "RANK " + std::to_string(fireRanks));
        EXPECT_FALSE(BuyShown(1));
        EXPECT_TRUE(BuyShown(3));
        EXPECT_EQ(PriceText(3), "25");  // lightning starts dearer
        Press("upgrade-popup/CloseButton");
        EXPECT_FALSE(world->Find("upgrade-popup")->activeSelf());
        EXPECT_TRUE(world->Find("lobby-screen")->activeSelf());
    }
    // Clicks while the popup is closed buy nothing.
    SharedLink::GetLink<Client::Money>()->amount(100);
    // Ice is still at its first level and costs 10, so the 100 coins would pay for it. The balance
    // holds only if the click itself is ignored.
    world->Find("lobby-screen")->GetComponent<SharedObject>()->GetExternalEvent<Tamsel::ClickSlotEvent>().Invoke(
        {"skill-slot.upgrade", 0});
    EXPECT_EQ(Coins(), 100);
}


// The figure as a card prints it: whole, or with one decimal.
std::string Figure(double v) {
    char text[32];
    // Rounding to a tenth comes first and the choice of format looks at the rounded value: 2.96
    // becomes 3 and prints as "3", not "3.0", while 2.64 prints as "2.6".
    double tenths = std::round(v * 10) / 10;
    std::snprintf(text, sizeof text, tenths == std::round(tenths) ? "%.0f" : "%.1f", tenths);
    return text;
}

TEST_F(UpgradePopupTest, TheIceCardTellsOfTheSplashAndItsNewTrigger) {
    StartLobby(0);
    Press("lobby-screen/UpgradeButton");
    // ice_splash_2: 26 damage every 1 s, 2.6 m wide, fired on release where the spray was held.
    EXPECT_EQ(NextText(0), "NEXT LEVEL\n26 DMG/S\nRADIUS 2.6 m\nRATE 1/S\n\nRelease to\ndrop a splash");
}

// Every card's numbers are those of the next level's weapon template, read here from the files.
TEST_F(UpgradePopupTest, EveryCardGivesTheNextWeaponsDamagePerSecondRadiusAndRateFromItsTemplate) {
    // Far more coins than the upgrades need, so each Buy() below goes through and the card moves
    // on.
    StartLobby(100000, 9);  // all four elements open, coins for every upgrade
    Press("lobby-screen/UpgradeButton");
    ASSERT_EQ(Slots()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto element = ContentJson(Model().GetSkill(i)->config()->path());
        const int maxLevel = element.at("maxLevel");
        std::string lastTrigger;
        double lastDps = 0, lastRate = 0;
        // The template at `level` is what the card offers while the model is one level behind it.
        // Level 0 has no card and only supplies the first trigger; each later step checks the
        // card, then buys. With three levels that makes two purchases, leaving the card on the
        // first rank.
        for (int level = 0; level < maxLevel; ++level) {
            SCOPED_TRACE(Model().GetSkill(i)->name() + " level " + std::to_string(level + 1));
            const std::string templatePath = element.at("playerWeaponTemplates").at(level).at("template");
            const auto weapon = ContentJson(templatePath);
            const auto& object = weapon.at("objects").at(0);
            double dps = 0, rate = 0, radius = 0;
            // Guns and sprays keep this value; only a remote weapon fired on MouseUp changes it.
            std::string trigger = "Hold";
            for (const auto& c : object.at("components")) {
                const std::string type = c.at("type");
                if (type == "GunWeapon") {
                    const auto& d = c["_weaponData"];
                    double clip = d["clipCapacity"].get<double>();
                    // Damage of a whole clip over the time to fire it plus the pause after it.
                    // With damage 10, clip 5, 0.2 s a shot and a 1 s pause that is 50 / (1 + 1) =
                    // 25.
                    dps = c["_damage"].get<double>() * clip / (clip * d["rateOfFire"].get<double>() + d["clipCooldown"].get<double>());
                    // The rate is the pace within a clip and leaves the pause out: 0.2 s between
                    // shots gives 5.
                    rate = 1 / d["rateOfFire"].get<double>();
                } else if (type == "SprayWeapon") {
                    double fire = c["_fireDuration"], period = c["_shotPeroid"], cool = c["_cooldownDuration"];
                    // Damage per second while spraying, scaled by the share of time spent
                    // spraying. With damage 2 every 0.1 s, 3 s on and 1 s off, that is 20 * 3 / 4
                    // = 15.
                    dps = c["_damage"].get<double>() / period * fire / (fire + cool);
                    rate = 1 / period;
                } else if (type == "RemoteWeapon") {
                    dps = c["_damage"].get<double>() / c["_cooldownDuration"].get<double>();
                    rate = 1 / c["_cooldownDuration"].get<double>();
                    if (c.at("_fireTrigger").get<std::string>() == "MouseUp") trigger = "Release";
                    // The radius belongs to the projectile, not to the weapon, so a second file is
                    // read. If no component there has one, it stays 0 and the card must not
                    // mention a radius.
                    const auto projectile = ContentJson(c.at("_projectile").at("template"));
                    for (const auto& p : projectile.at("objects").at(0).at("components"))
                        if (p.contains("_radius")) radius = p.at("_radius");
                }
            }
            // A weapon type not handled above leaves 0 here and stops the test, rather than
            // comparing the card with a made-up figure.
            ASSERT_GT(dps, 0);
            if (level > 0) {
                const std::string card = NextText(i);
                EXPECT_NE(card.find(Figure(dps) + " DMG/S"), std::string::npos) << card;
                EXPECT_NE(card.find("RATE " + Figure(rate) + "/S"), std::string::npos) << card;
                EXPECT_EQ(card.find("RADIUS") != std::string::npos, radius > 0) << card;
                if (radius > 0) {
                    EXPECT_NE(card.find("RADIUS " + Figure(radius) + " m"), std::string::npos) << card;
                }
                // Compared in both directions: the card must name the trigger when it differs from
                // the previous level's and must not when it is the same.
                EXPECT_EQ(card.find(trigger + " to") != std::string::npos, trigger != lastTrigger)
                    << "the way to fire is named when it changes: " << card;
                // Bought only after the checks, because buying replaces the text on the card with
                // that of the following level.
                Buy(i);
            }
            lastTrigger = trigger;
            lastDps = dps;
            lastRate = rate;
        }
        // Past the last level the card sells the first rank: more damage on the same weapon.
        const std::string head = "RANK 1\n+" + DamageRankPercent() + "% DMG\n";
        const std::string card = NextText(i);
        // Fatal on purpose: the next check cuts the head off by its length, which makes sense only
        // if the card begins with it.
        ASSERT_EQ(card.rfind(head, 0), 0u) << card;
        // Rounded to a tenth on the card.
        EXPECT_NEAR(std::stod(card.substr(head.size())),
                    lastDps * (1 + Client::Playerr::Skills::SkillModel::kDamagePerRank), 0.051)
            << card;
        EXPECT_NE(NextText(i).find("RATE " + Figure(lastRate) + "/S"), std::string::npos) << NextText(i);
    }
}

// A tampered negative experience reads as none, which still opens the first element.
TEST_F(UpgradePopupTest, NegativeSavedExperienceShowsOnlyTheFirstElement) {
    StartLobby(50, -1);
    Press("lobby-screen/UpgradeButton");
    EXPECT_TRUE(world->Find("upgrade-popup")->activeSelf());
    EXPECT_EQ(Slots()->childCount(), 1);
}

}  // namespace
