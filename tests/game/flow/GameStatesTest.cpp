/*
 * Takes small level scenes from the lobby through the battle to a win or a defeat. StartLevel
 * saves the player's progress, loads a scene and looks up its event hub and lobby; ToNextState
 * then starts the battle or the roulette, and RunUntil steps frames until a state object changes.
 * Tests steer the battle through handlers on the hub's events, which are plain functions and so
 * share the flag and the counter at file scope. Where a test runs several cases, NewProcess
 * separates them.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/store/JsonSerializer.h"
#include "framework/ClickEvent.h"
#include "framework/SharedObject.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/Lobby.h"
#include "game/services/PlayerNeedWin.h"
#include "game/services/SharedData.h"
#include "game/services/SpawnerPlayCmd.h"
#include "game/player/Player.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillsRouletteScreen.h"
#include "FlowFixture.h"

using Client::PlayerNeedWin;
using Client::SharedData;
using Client::SpawnerPlayCmd;
using Tamsel::CustomEvent::EventOptions;

namespace {
int spawnCalls = 0;
bool vetoWin = false;
void CountSpawn(SpawnerPlayCmd&, EventOptions&) { ++spawnCalls; }
void Veto(PlayerNeedWin& w, EventOptions& o) {
    // While the flag is off the handler leaves the answer alone, so it can stay registered and the
    // veto can be lifted by the flag alone.
    if (!vetoWin) return;
    w.value = false;
    o.needBreak = true;
}
}  // namespace

class GameStatesTest : public FlowFixture {
protected:
    // A level scene whose player has `experience` points: 1 + experience elements open (at most 5).
    void StartLevel(int experience, const char* scene = "la") {
        // Written before the load, so that the scene starts from this progress and not from what
        // an earlier case left.
        store->SetString("player-model", R"({"_openElementExperience":)" + std::to_string(experience) + "}");
        Load(scene);
        // Both pointers lead into the loaded scene and are good only until the next load, which is
        // why they are looked up on each start.
        events = world->Find("States")->GetComponent<SharedObject>();
        lobby = world->Find("States/Lobby")->GetComponent<Client::Game::Lobby>();
    }
    bool Active(const char* path) { return world->Find(path)->activeSelf(); }
    SharedData* Data() { return SharedLink::GetLink<SharedData>(); }
    Client::Playerr::Player* PlayerOf() { return world->Find("Player")->GetComponent<Client::Playerr::Player>(); }
    // Queues the press without a release, so the key stays down. It counts from the next frame on,
    // when the input is taken in.
    void Hold(const char* key) {
        Engine::InputEvent e;
        e.type = Engine::InputEventType::KeyDown;
        e.key = key;
        Engine::Input::Get().Queue(e);
    }

    SharedObject* events = nullptr;
    Client::Game::Lobby* lobby = nullptr;
};

TEST_F(GameStatesTest, LobbyArmsEveryOpenElementUpToThreeAndOtherwiseRunsTheRoulette) {
    // Experience 2 opens three elements, which fill the three places without a choice. Experience
    // 3 opens four, so the roulette must choose and no weapon is handed out yet.
    struct Case {
        int experience;
        int weapons;
        bool roulette;
    } cases[] = {{-1, 1, false}, {0, 1, false}, {2, 3, false}, {3, 0, true}};  // saved -1 is damage, read as 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        StartLevel(c.experience);
        EXPECT_TRUE(Active("lobby-screen"));
        lobby->ToNextState();
        EXPECT_FALSE(Active("States/Lobby"));
        EXPECT_FALSE(Active("lobby-screen"));
        EXPECT_EQ(Active("States/Roulette"), c.roulette);
        EXPECT_EQ(Active("States/Run"), !c.roulette);
        auto& container = PlayerOf()->weaponContainer();
        // ASSERTs, because the loop below indexes both lists up to this count.
        ASSERT_EQ(container.count(), c.weapons);
        ASSERT_EQ(Data()->playerRuntimeSkills.size(), static_cast<std::size_t>(c.weapons));
        auto* model = SharedLink::GetLink<Client::Playerr::PlayerModel>();
        for (int i = 0; i < c.weapons; ++i) {
            EXPECT_EQ(container.GetWeaponSkill(i), model->GetSkill(i));
            EXPECT_EQ(Data()->playerRuntimeSkills[static_cast<std::size_t>(i)], model->GetSkill(i));
        }
        NewProcess();
    }
}

TEST_F(GameStatesTest, WithoutARouletteObjectThreeElementsAreDrawnAsTheRouletteWouldAndTheLackIsLogged) {
    StartLevel(4);  // five open elements
    world->Destroy(world->Find("States/Roulette"));
    // Lets the removal take effect before the lobby looks for the roulette.
    world->Frame(kFrame);
    // The same seed, the same draw: the roulette's own shuffle and settling rule.
    Engine::Random::Seed(7);
    const std::vector<int> expected = Client::Game::SkillsRouletteScreen::SettledOn(
        Client::Game::SkillsRouletteScreen::ShuffledOrder(5));
    // Seeded again because working out the expected draw has used up random numbers; without this
    // the lobby would draw from a later point in the sequence.
    Engine::Random::Seed(7);
    int errors = Engine::Log::ErrorCount();
    lobby->ToNextState();
    // Exactly one more error, so the missing roulette is reported once and nothing else goes wrong
    // on this way round.
    EXPECT_EQ(Engine::Log::ErrorCount(), errors + 1);
    EXPECT_TRUE(Engine::Log::Contains("Lobby.ToNextState(notFound=_skillsRoulette)", Engine::LogLevel::Error));
    EXPECT_TRUE(Active("States/Run"));
    auto* model = SharedLink::GetLink<Client::Playerr::PlayerModel>();
    auto& container = PlayerOf()->weaponContainer();
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(Data()->playerRuntimeSkills.size(), 3u);
    ASSERT_EQ(container.count(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Data()->playerRuntimeSkills[i], model->GetSkill(expected[i]));
        EXPECT_EQ(container.GetWeaponSkill(static_cast<int>(i)), model->GetSkill(expected[i]));
    }
}

TEST_F(GameStatesTest, ASecondToNextStateDoesNothing) {
    StartLevel(0);
    lobby->ToNextState();
    // If this call were carried out again, the one open element would be armed and listed twice.
    lobby->ToNextState();
    EXPECT_EQ(PlayerOf()->weaponContainer().count(), 1);
    EXPECT_EQ(Data()->playerRuntimeSkills.size(), 1u);
}

TEST_F(GameStatesTest, EmptyBattleIsWonOnePointEightSecondsAfterItStarts) {
    StartLevel(0);
    events->GetExternalEvent<SpawnerPlayCmd>().Add(
        Tamsel::CustomEvent::OrderableEvent<SpawnerPlayCmd>::Action::Make(&CountSpawn), 100);
    spawnCalls = 0;
    lobby->ToNextState();
    double started = world->time();
    // No frame has run since ToNextState, so the spawn order must go out as the battle begins. The
    // same count after the win shows that it is not sent again.
    EXPECT_EQ(spawnCalls, 1);
    EXPECT_FALSE(Data()->playerNeedIdle);
    EXPECT_TRUE(Active("game-screen"));
    double won = RunUntil([&] { return Active("States/Win"); }, 4);
    EXPECT_TRUE(Active("States/Win"));
    // The result is only noticed on whole frames, hence the margin of two and a half of them
    // around 1.8 s.
    EXPECT_NEAR(won - started, 1.8, 2.5 * kFrame);
    EXPECT_FALSE(Active("States/Run"));
    EXPECT_FALSE(Active("game-screen"));
    EXPECT_TRUE(Data()->playerNeedIdle);
    EXPECT_EQ(spawnCalls, 1);
    // The handler is removed through a newly made action, so it is matched by its function and
    // order and both must be the same as in Add.
    events->GetExternalEvent<SpawnerPlayCmd>().Del(
        Tamsel::CustomEvent::OrderableEvent<SpawnerPlayCmd>::Action::Make(&CountSpawn), 100);
}

TEST_F(GameStatesTest, AWinAtTheLevelCapSavesTheCapAndTheNextStartTakesIt) {
    using Client::LevelLoopSystem::LevelLoadSystem;
    struct Case {
        // One below the cap moves up to it, and at the cap the level stays where it is instead of
        // going past it.
        int level, saved;
    } cases[] = {{LevelLoadSystem::kMaxLevel - 1, LevelLoadSystem::kMaxLevel},
                 {LevelLoadSystem::kMaxLevel, LevelLoadSystem::kMaxLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        NewProcess();
        store->SetInt("level", c.level);
        StartLevel(0);
        lobby->ToNextState();
        RunUntil([&] { return Active("States/Win"); }, 4);
        ASSERT_TRUE(Active("States/Win"));
        EXPECT_EQ(store->GetInt("level"), c.saved);

        world.reset();  // the process ends: what it writes now is never flushed
        // Only values flushed at the level end can be found here, so this fails if the win merely
        // set the level in memory.
        OpenStore();    // what the level end flushed, as the next start finds it
        NewProcess();
        Engine::Log::StartCapture();
        Load("start");
        EXPECT_EQ(SharedLink::GetLink<LevelLoadSystem>()->current(), c.saved);
        // The cap itself must count as a good level: taken for a damaged one, it would leave its
        // mark under this key or in the log.
        EXPECT_FALSE(store->HasKey("level.bad"));
        EXPECT_FALSE(Engine::Log::Contains("badLevel", Engine::LogLevel::Error));
    }
}

// Keeps the win vetoed while `vetoWin` is set, as an unfinished spawn point does.
class VetoScope {
public:
    explicit VetoScope(SharedObject& injector) : _event(injector.GetExternalEvent<PlayerNeedWin>()) {
        _event.Add(Action::Make(&Veto), 100);
    }
    ~VetoScope() { _event.Del(Action::Make(&Veto), 100); }

private:
    using Action = Tamsel::CustomEvent::OrderableEvent<PlayerNeedWin>::Action;
    Tamsel::CustomEvent::OrderableEvent<PlayerNeedWin>& _event;
};

TEST_F(GameStatesTest, HeldKeysForceAResultButTheWinTestComesFirst) {
    // The battle is empty, so without a veto it counts as won; that is why F3 alone still ends in
    // a win, and only the vetoed F3 brings defeat. F2 wins in spite of the veto. With a veto and
    // no key, the battle is still running when the wait is over.
    struct Case {
        const char* key;
        bool veto;
        const char* result;
    } cases[] = {{"F3", true, "States/Fail"}, {"F3", false, "States/Win"}, {"F2", true, "States/Win"},
                 {nullptr, true, "States/Run"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "no key") + (c.veto ? ", vetoed" : ""));
        StartLevel(0);
        VetoScope veto(*events);
        vetoWin = c.veto;
        if (c.key) Hold(c.key);
        // Takes in the queued key, so that it is already down when the battle begins.
        world->Frame(kFrame);
        lobby->ToNextState();
        double started = world->time();
        double ended = RunUntil([&] { return !Active("States/Run"); }, 3);
        EXPECT_TRUE(Active(c.result));
        // Without a key RunUntil gives up after 3 s, and the time it returns then marks no result.
        if (c.key) {
            EXPECT_NEAR(ended - started, 1.8, 2.5 * kFrame);
        }
        vetoWin = false;
        NewProcess();
    }
}

TEST_F(GameStatesTest, RetryReloadsTheSameLevelOnlyWhileDefeatIsActive) {
    store->SetInt("level", 1);
    StartLevel(0, "lb");
    auto& clicks = events->GetExternalEvent<Tamsel::ClickEvent>();
    // The same click is sent again during the defeat, so the two results differ only by the active
    // state.
    clicks.Invoke({"fail.retry"});  // the defeat state is not active
    EXPECT_FALSE(world->sceneLoadPending());

    VetoScope veto(*events);
    vetoWin = true;
    Hold("F3");
    lobby->ToNextState();
    RunUntil([&] { return Active("States/Fail"); }, 3);
    vetoWin = false;
    ASSERT_TRUE(Active("States/Fail"));
    EXPECT_TRUE(Active("fail-screen"));
    // In defeat the click of the win screen must do nothing, or a lost battle could lead on to the
    // next level.
    clicks.Invoke({"win.next"});
    EXPECT_FALSE(world->sceneLoadPending());
    clicks.Invoke({"fail.retry"});
    // The click only requests the load, so the old scene is still there until the next frame has
    // run.
    EXPECT_TRUE(world->sceneLoadPending());
    world->Frame(kFrame);
    EXPECT_EQ(world->sceneName(), "lb");
    EXPECT_TRUE(Active("States/Lobby"));
    EXPECT_FALSE(Active("States/Fail"));
    // A defeat neither raises nor resets the saved level, which is why the same scene comes back.
    EXPECT_EQ(store->GetInt("level"), 1);
}
