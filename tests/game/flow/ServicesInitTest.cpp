/*
 * Checks the services that a scene brings up: what they start with, which of them outlive a scene
 * change, and how their state gets through the store into a new process. The tests put values in
 * the store or change the live services, then load a scene and look the services up again through
 * the shared links. Saved values must be in place before that load, since the services take them
 * up as they are created. Damaged or out-of-range values, a clash of save keys and the timed start
 * of the first level are covered too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/services/StatisticsService.h"
#include "engine/store/JsonSerializer.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/services/SharedData.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"
#include "FlowFixture.h"

using Client::Money;
using Client::SharedData;
using Client::LevelLoopSystem::ILevelLoader;
using Client::LevelLoopSystem::LevelLoadSystem;
using Client::Playerr::PlayerModel;

class ServicesInitTest : public FlowFixture {
protected:
    PlayerModel* Model() { return SharedLink::GetLink<PlayerModel>(); }
    Money* Wallet() { return SharedLink::GetLink<Money>(); }
};

TEST_F(ServicesInitTest, FreshStartCreatesDefaultServicesThatLiveAcrossScenes) {
    Load("start");
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->skillsCount(), 5);
    EXPECT_EQ(Model()->openSkillsCount(), 1);  // the first element needs no experience
    EXPECT_EQ(Model()->GetSkill(1)->name(), "fire");
    ASSERT_NE(Wallet(), nullptr);
    EXPECT_EQ(Wallet()->amount(), 0);
    EXPECT_EQ(SharedLink::GetLink<LevelLoadSystem>()->current(), 0);
    // Both link types must lead to one object, or callers using the interface would move a
    // different level count.
    EXPECT_EQ(SharedLink::GetLink<ILevelLoader>(), SharedLink::GetLink<LevelLoadSystem>());
    EXPECT_EQ(SharedLink::GetLink<Engine::IAnalyticsClient>(), &Engine::EventReportService::Client());
    // The level loop and the three outside services survive scene loads.
    EXPECT_EQ(world->persistentRoots().size(), 4u);
    auto* stats = world->Find("Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->GetComponent<Engine::StatisticsService>()->initialized());
    EXPECT_NE(SharedLink::GetLink<SharedData>(), nullptr);
}

TEST_F(ServicesInitTest, ASecondSceneCreatesNothingNewButAFreshSharedData) {
    Load("start");
    PlayerModel* model = Model();
    Money* wallet = Wallet();
    SharedData* firstData = SharedLink::GetLink<SharedData>();
    // Flipping the flag marks the old object, so finding it true after the next load proves a new
    // one; comparing addresses would not, as freed memory can be reused.
    firstData->playerNeedIdle = false;
    Load("la");
    EXPECT_EQ(Model(), model);
    EXPECT_EQ(Wallet(), wallet);
    EXPECT_EQ(world->persistentRoots().size(), 4u);
    SharedData* data = SharedLink::GetLink<SharedData>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->playerNeedIdle);
    EXPECT_TRUE(data->playerRuntimeSkills.empty());
}

TEST_F(ServicesInitTest, FocusLossSavesEverythingAndANewProcessRestoresIt) {
    Load("start");
    Wallet()->Add(125);
    bool opened = false;
    // Two calls bring the experience to 2, which the restored model below turns into three open
    // elements, against one on a fresh start.
    Model()->AddSkillsExperience(opened);
    Model()->AddSkillsExperience(opened);
    Model()->GetSkill(0)->Upgrade();
    Model()->GetSkill(2)->Upgrade();
    Model()->GetSkill(2)->Upgrade();
    SharedLink::GetLink<ILevelLoader>()->LoadNext();
    world->NotifyFocus(true);
    world->Frame(kFrame);
    EXPECT_FALSE(store->HasKey("money"));  // gaining focus saves nothing
    world->NotifyFocus(false);
    world->Frame(kFrame);
    EXPECT_EQ(store->GetInt("money"), 125);
    EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":2})");
    EXPECT_EQ(store->GetString("skill-stone"), R"({"_levelIndex":2})");
    // Fire, storm and light were never upgraded, yet a focus loss writes their keys as well.
    for (const char* key : {"skill-ice", "skill-fire", "skill-storm", "skill-light"}) EXPECT_TRUE(store->HasKey(key)) << key;
    Wallet()->Add(5);
    // No focus gain comes in between, so saving must not depend on seeing one first.
    world->NotifyFocus(false);  // a second loss saves again
    world->Frame(kFrame);
    EXPECT_EQ(store->GetInt("money"), 130);

    // The store is reopened before the new process starts, so the services below are built from
    // flushed values and not from ones still in memory.
    OpenStore();  // only what was flushed is there
    NewProcess();
    Load("start");
    EXPECT_EQ(Wallet()->amount(), 130);
    EXPECT_EQ(Model()->openElementExperience(), 2);
    EXPECT_EQ(Model()->openSkillsCount(), 3);
    EXPECT_EQ(Model()->GetSkill(0)->levelIndex(), 1);
    EXPECT_EQ(Model()->GetSkill(2)->levelIndex(), 2);
    EXPECT_EQ(SharedLink::GetLink<LevelLoadSystem>()->current(), 1);
}

TEST_F(ServicesInitTest, DamagedPlayerModelStartsWithTheDefaultsAndKeepsTheRest) {
    // The text is valid JSON, but the field holds a string where a number belongs, so the failure
    // comes from reading the field, not from parsing.
    store->SetString("player-model", R"({"_openElementExperience": "lots"})");
    store->SetInt("money", 40);
    store->SetString("skill-ice", R"({"_levelIndex":1})");
    Load("start");
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->openElementExperience(), 0);
    EXPECT_EQ(Model()->GetSkill(0)->levelIndex(), 1);
    EXPECT_EQ(Wallet()->amount(), 40);
    // The rejected text is kept unchanged under its own key, while the skill and the money, stored
    // separately, load as usual.
    EXPECT_EQ(store->GetString("player-model.bad"), R"({"_openElementExperience": "lots"})");
    EXPECT_TRUE(Engine::Log::Contains("badSave=player-model", Engine::LogLevel::Error));
}

TEST_F(ServicesInitTest, StoredMoneyBelowZeroIsLoggedKeptAndReadAsZero) {
    struct Case {
        int stored, wallet;
        // Zero and INT_MAX are the ends of the accepted range: they are read as they stand, with
        // no log entry and no copy.
        bool logged;
    } cases[] = {{-1, 0, true}, {INT_MIN, 0, true}, {0, 0, false}, {INT_MAX, INT_MAX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine::Log::StartCapture();
        // Without this the copy left by the INT_MIN case would still be there for the 0 case,
        // which expects none.
        store->DeleteKey("money.bad");
        store->SetInt("money", c.stored);
        NewProcess();
        Load("start");
        EXPECT_EQ(Wallet()->amount(), c.wallet);
        EXPECT_EQ(Engine::Log::Contains("moneyOutOfRange=" + std::to_string(c.stored), Engine::LogLevel::Error), c.logged);
        EXPECT_EQ(store->HasKey("money.bad"), c.logged);
        if (c.logged) {
            EXPECT_EQ(store->GetInt("money.bad"), c.stored);
        }
    }
}

TEST_F(ServicesInitTest, TwoElementsWithOneSaveKeyFailTheSceneNamingBothAssets) {
    // This element is complete apart from reusing the save key of fire, so the clash is the one
    // reason left for the load to fail.
    Write("assets/flowtest/skills/twin.json", R"({"type": "SkillConfig", "playerWeaponTemplates": [
        {"template": "templates/flowtest/gun.json"}, {"template": "templates/flowtest/gun.json"},
        {"template": "templates/flowtest/gun.json"}], "saveKey": "skill-fire"})");
    std::string services = ServicesObject();
    const std::string light = "assets/flowtest/skills/light.json";
    // Light's path is swapped for the twin's within the services text, which keeps the number of
    // elements at five.
    services.replace(services.find(light), light.size(), "assets/flowtest/skills/twin.json");
    Write("scenes/twins.scene.json", R"({"objects": [)" + services + "]}");
    EXPECT_FALSE(world->LoadScene("twins"));
    const std::string& error = world->lastSceneError();
    EXPECT_NE(error.find("scenes/twins.scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find("assets/flowtest/skills/fire.json and assets/flowtest/skills/twin.json both use \"skill-fire\""),
              std::string::npos)
        << error;
    // The clash has to be found before any service is created, so no half-built model is left
    // behind its link.
    EXPECT_EQ(Model(), nullptr) << "nothing of the scene was started";
}

TEST_F(ServicesInitTest, AppInitStartupLoadsTheLevelOneSecondAfterItsFirstFrame) {
    Load("start");  // this frame swaps the scene in; the first frame of its components is the next
    world->Frame(kFrame);
    double firstFrame = world->time();
    double loaded = RunUntil([&] { return world->sceneName() == "la"; }, 3);
    EXPECT_EQ(world->sceneName(), "la");
    // The small allowance below one second absorbs rounding in the summed frame times; the three
    // frames above it leave room for the timer to be noticed and for the swap, which comes a frame
    // after the request.
    EXPECT_GE(loaded - firstFrame, 1.0 - 1e-3);
    EXPECT_LE(loaded - firstFrame, 1.0 + 3 * kFrame);
}
