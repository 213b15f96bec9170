/*
 * Plays the game's real content: it loads the start and level scenes, presses their buttons by
 * calling the click handlers, and checks which state objects and screens are active afterwards.
 * The base fixture supplies the world and the store, and a test that depends on the saved level
 * writes it before loading a scene. Objects are looked up by path, so renaming one in a scene
 * breaks the test that names it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Castle.h"
#include "game/services/PlayerNeedWin.h"
#include "framework/SharedLink.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/ServicesInit.h"
#include "game/progression/PlayerModel.h"

// The game's own content folder: the element assets, the level list, the start and level scenes.
class AuthoredContentTest : public GameContentTest {
protected:
    void SetUp() override {
        // Registered before the content is opened, since the scenes name the game's component
        // types.
        Client::RegisterGameTypes();
        Engine::Log::StartCapture();
        OpenGameContent("sk-flow-authored");
    }
    void TearDown() override {
        Engine::Log::StopCapture();
        CloseGameContent();
    }
};

TEST_F(AuthoredContentTest, StartSceneOpensTheFirstElementAndLoadsTheFirstLevelAfterOneSecond) {
    // Taken before the load, so the comparison at the end covers everything from building the
    // start scene to entering the level.
    int errors = Engine::Log::ErrorCount();
    ASSERT_TRUE(world->LoadScene("start"));
    // Half a second, so the start scene is still up while the model is examined. The later loop
    // allows one second more and stops as soon as the scene changes.
    for (int i = 0; i < 30; ++i) world->Frame(1.0 / 60);
    auto* model = SharedLink::GetLink<Client::Playerr::PlayerModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_GE(model->skillsCount(), 4);
    EXPECT_EQ(model->openSkillsCount(), 1);
    EXPECT_EQ(model->GetSkill(0)->tag(), Client::Playerr::Skills::SkillConfig::Tag::Ice);
    EXPECT_EQ(model->GetSkill(1)->tag(), Client::Playerr::Skills::SkillConfig::Tag::Fire);
    for (int i = 0; i < model->skillsCount(); ++i)
        for (int level = 0; level < model->GetSkill(i)->config()->maxLevel; ++level)
            EXPECT_TRUE(model->GetSkill(i)->config()->playerWeaponTemplates[static_cast<std::size_t>(level)]);
    for (int i = 0; i < 60 && world->sceneName() == "start"; ++i) world->Frame(1.0 / 60);
    EXPECT_EQ(world->sceneName(), "level01");
    EXPECT_EQ(Engine::Log::ErrorCount(), errors);
}

TEST_F(AuthoredContentTest, EveryLevelSceneOfTheListLoads) {
    auto* config = Engine::Content::LoadAsset<Client::LevelLoopSystem::LevelLoopSystemConfig>("assets/levels.json");
    // An ASSERT, because with an empty list the loop would pass without having checked a scene.
    ASSERT_GE(config->levelsName().size(), 10u);
    for (const auto& name : config->levelsName()) {
        SCOPED_TRACE(name);
        // Only building is tried here: no frame is run, so faults that need a running scene do not
        // show.
        EXPECT_NO_THROW(Engine::Content::BuildScene(name));
    }
}

TEST_F(AuthoredContentTest, TheStartButtonBeginsTheBattleWhichIsNotWonWhileWavesAreToCome) {
    // The saved level counts from zero, so 1 belongs to level02.
    store->SetInt("level", 1);
    ASSERT_TRUE(world->LoadScene("level02"));
    world->Frame(1.0 / 60);
    auto* lobbyScreen = world->Find("lobby-screen");
    ASSERT_NE(lobbyScreen, nullptr);
    EXPECT_TRUE(lobbyScreen->activeInHierarchy());
    auto* start = world->Find("lobby-screen/StartButton");
    ASSERT_NE(start, nullptr);
    // No frame runs between the click and the checks, so the change of state has to happen within
    // the click itself.
    start->GetComponent<Engine::Button>()->OnPointerClick({});
    EXPECT_FALSE(lobbyScreen->activeSelf());
    EXPECT_TRUE(world->Find("GameStates/Run")->activeSelf());
    EXPECT_TRUE(world->Find("game-screen")->activeSelf());
    // The first wave is 3 s away: checks until then find no enemy, yet the spawn point vetoes.
    for (int i = 0; i < 150; ++i) world->Frame(1.0 / 60);
    // The loop ran for 2.5 s. GameStatesTest sees an empty battle won after 1.8 s, so a win that
    // overlooked the coming waves would have shown by now.
    EXPECT_TRUE(world->Find("GameStates/Run")->activeSelf());
    EXPECT_FALSE(world->Find("GameStates/Win")->activeSelf());
    EXPECT_FALSE(Engine::Log::Contains("SceneAnalytics.LevelFinish", Engine::LogLevel::Info));
}

TEST_F(AuthoredContentTest, TheLobbySaysWhenProgressWillNotBeSavedAndWhy) {
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(1.0 / 60);
    auto* banner = world->Find("lobby-screen/SaveProblem/Banner");
    ASSERT_NE(banner, nullptr);
    auto* label = banner->Find("Label")->GetComponent<Engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(banner->activeSelf());

    // An empty path gives a store without a folder, which keeps its values in memory only.
    auto memoryOnly = Engine::KeyValueStore::Open({});
    Engine::KeyValueStore::SetCurrent(memoryOnly.get());
    world->Frame(1.0 / 60);
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(label->text(), "Progress will not be saved: no data folder");
    // The current store is held as a raw pointer, so the real one must be back before memoryOnly
    // is destroyed at the end of the test. The checks in between are EXPECTs, which cannot leave
    // the test early and skip this line.
    Engine::KeyValueStore::SetCurrent(store.get());

    // The banner has to follow the current store in both directions, not stay up once shown.
    world->Frame(1.0 / 60);
    EXPECT_FALSE(banner->activeSelf());
}

namespace {
// An unfinished spawn point keeps the level from being won.
void Unfinished(Client::PlayerNeedWin& w, Tamsel::CustomEvent::EventOptions& o) {
    w.value = false;
    o.needBreak = true;
}
}  // namespace

TEST_F(AuthoredContentTest, AFallenCastleEndsInDefeatAndRetryReplaysTheSameLevel) {
    store->SetInt("level", 1);
    ASSERT_TRUE(world->LoadScene("level02"));
    world->Frame(1.0 / 60);
    auto* injector = world->Find("GameStates")->GetComponent<SharedObject>();
    using Action = Tamsel::CustomEvent::OrderableEvent<Client::PlayerNeedWin>::Action;
    // Keeps a win from ending the battle before the castle falls, so that only the defeat can
    // follow.
    injector->GetExternalEvent<Client::PlayerNeedWin>().Add(Action::Make(&Unfinished), 100);
    world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
    for (int i = 0; i < 60; ++i) world->Frame(1.0 / 60);
    EXPECT_TRUE(world->Find("GameStates/Run")->activeSelf());
    auto* castle = SharedLink::GetLink<Client::Game::Castle>();
    ASSERT_NE(castle, nullptr);
    castle->health().ResetCurrent(0);
    for (int i = 0; i < 120 && !world->Find("GameStates/Fail")->activeSelf(); ++i) world->Frame(1.0 / 60);
    // Removed before the ASSERT, which could leave the test here, and before the retry, which
    // replaces the scene that holds the event.
    injector->GetExternalEvent<Client::PlayerNeedWin>().Del(Action::Make(&Unfinished), 100);
    ASSERT_TRUE(world->Find("GameStates/Fail")->activeSelf());
    EXPECT_TRUE(world->Find("fail-screen")->activeSelf());
    world->Find("fail-screen/RetryButton")->GetComponent<Tamsel::ClickAction>()->OnPointerClick({});
    // The click only asks for the scene; the change takes place in the next frame.
    world->Frame(1.0 / 60);
    EXPECT_EQ(world->sceneName(), "level02");
    EXPECT_TRUE(world->Find("GameStates/Lobby")->activeSelf());
    EXPECT_EQ(store->GetInt("level"), 1);
}
