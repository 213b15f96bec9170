// Player comfort through the real binary: pause, settings, saving at level end, the error screen
// for a level that cannot load, and the sound of a battle.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing and building
// JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameRun.h"
#include "engine/audio/WavFile.h"
#include "engine/store/KeyValueStore.h"

namespace {

using nlohmann::json;

void SaveInt(const GameRunner& game, const std::string& key, int value) {
    auto store = Engine::KeyValueStore::Open(game.dataDir());
    store->SetInt(key, value);
    ASSERT_TRUE(store->Flush());
}

// Starts the battle at 2 s and opens the pause screen with its button at `pauseAt` seconds.
std::string PausedBattle(const std::string& more, const char* pauseAt = "2.5") {
    return std::string(R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
               {"at": )") + pauseAt + R"(, "click": "game-screen/PauseButton"})" + more + "]";
}

TEST(ComfortTest, PauseStopsGameTimeAndTheBattleAndResumeGoesOn) {
    GameRunner game;
    // Paused at 9 s, when the first enemy is on its way (frame 540).
    GameRun before = game.Run("", PausedBattle(R"(, {"frame": 620, "quit": true})", "9.0"));
    ASSERT_EQ(before.status, 0) << before.out;
    // Five seconds of frames later, nothing of the game has moved.
    GameRun after = GameRunner().Run("", PausedBattle(R"(, {"frame": 920, "quit": true})", "9.0"));
    ASSERT_EQ(after.status, 0) << after.out;
    for (const GameRun* r : {&before, &after}) {
        EXPECT_EQ(r->state["paused"], true);
        EXPECT_EQ(r->state["activeStates"], json::array({"Run"}));
    }
    EXPECT_EQ(after.state["time"], before.state["time"]);
    EXPECT_EQ(after.state["levelStatistics"]["battleSeconds"], before.state["levelStatistics"]["battleSeconds"]);
    EXPECT_EQ(after.state["view"], before.state["view"]);
    EXPECT_EQ(after.state["castleHealth"], before.state["castleHealth"]);
    // The first wave is on the road and stands where it stood.
    ASSERT_FALSE(before.state["enemies"].empty()) << before.state.dump();
    EXPECT_EQ(after.state["enemies"], before.state["enemies"]);

    // Resumed, with F2 held over the next check: the check routine goes on from where it stood,
    // and the enemies walk on.
    GameRun resumed = GameRunner().Run("", PausedBattle(R"(,
        {"frame": 920, "click": "pause-screen/ResumeButton"},
        {"frame": 922, "key": "F2", "hold": 0.4},
        {"frame": 1040, "quit": true})", "9.0"));
    ASSERT_EQ(resumed.status, 0) << resumed.out;
    EXPECT_EQ(resumed.state["paused"], false);
    EXPECT_EQ(resumed.state["activeStates"], json::array({"Win"}));
    // Two seconds of play after the resume, on top of the time at the pause.
    EXPECT_NEAR(resumed.state["time"].get<double>(), before.state["time"].get<double>() + 2.0, 0.05);
    ASSERT_FALSE(resumed.state["enemies"].empty());
    EXPECT_NE(resumed.state["enemies"][0]["position"], before.state["enemies"][0]["position"]);
}

TEST(ComfortTest, TapsOnThePauseButtonAndThePauseMenuFireNoWeapon) {
    // Ice at its second level fires its splash when the pointer is released: every tap would fire.
    auto pausedBy = [](const std::string& pause, const std::string& then = "") {
        GameRunner game;
        {
            auto store = Engine::KeyValueStore::Open(game.dataDir());
            store->SetString("skill-ice", R"({"_levelIndex":1})");
            EXPECT_TRUE(store->Flush());
        }
        GameRun r = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, )" + pause + R"(,
            {"frame": 200, "click": "pause-screen/SettingsButton"},
            {"frame": 210, "click": "settings-screen/CloseButton"})" + then + R"(,
            {"frame": 300, "quit": true}])");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.state["paused"], then.empty());
        EXPECT_EQ(r.state["weapons"]["list"][0]["level"], 2);
        return r.state["levelStatistics"]["shots"];
    };
    EXPECT_EQ(pausedBy(R"({"at": 2.5, "click": "game-screen/PauseButton"})"), 0);
    EXPECT_EQ(pausedBy(R"({"at": 2.5, "key": "Escape"})"), 0);
    // The tap on Resume is the menu's too; the next one is play again.
    EXPECT_EQ(pausedBy(R"({"at": 2.5, "key": "Escape"})", R"(, {"frame": 220, "click": "pause-screen/ResumeButton"})"), 0);
    EXPECT_EQ(pausedBy(R"({"at": 2.5, "key": "Escape"})", R"(, {"frame": 220, "click": "pause-screen/ResumeButton"},
        {"frame": 240, "click": [540, 1100]})"), 1);
}

TEST(ComfortTest, FocusLossAndEscapePauseTheBattleAndEscapeResumes) {
    GameRun lost = GameRunner().Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.5, "focus": false},
        {"frame": 600, "quit": true}])");
    ASSERT_EQ(lost.status, 0) << lost.out;
    EXPECT_EQ(lost.state["paused"], true);
    EXPECT_EQ(lost.state["activeStates"], json::array({"Run"}));

    GameRun escaped = GameRunner().Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.5, "key": "Escape"},
        {"frame": 600, "quit": true}])");
    EXPECT_EQ(escaped.state["paused"], true);
    GameRun back = GameRunner().Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.5, "key": "Escape"},
        {"frame": 600, "key": "Escape"},
        {"frame": 780, "quit": true}])");
    EXPECT_EQ(back.state["paused"], false);
    EXPECT_EQ(back.state["activeStates"], json::array({"Run"}));
    EXPECT_NEAR(back.state["time"].get<double>(), escaped.state["time"].get<double>() + 3.0, 0.05);

    // Focus loss in the lobby is no pause: there is no battle to stop.
    GameRun lobby = GameRunner().Run("", R"([{"at": 1.5, "focus": false}, {"at": 2.5, "quit": true}])");
    EXPECT_EQ(lobby.state["paused"], false);
    EXPECT_EQ(lobby.state["activeStates"], json::array({"Lobby"}));
}

TEST(ComfortTest, CtrlQSavesAndQuitsFromTheLobby) {
    GameRunner game;
    GameRun r = game.Run("--frames 100000", R"([
        {"at": 2.0, "key": "LeftControl", "hold": 0.5},
        {"at": 2.2, "key": "Q"}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NEAR(r.state["time"].get<double>(), 2.2, 0.02);  // it ended the run there
    // Nothing else writes these in a lobby without a focus loss.
    EXPECT_EQ(r.state["store"]["money"], 0) << r.state["store"].dump();
    EXPECT_TRUE(r.state["store"].contains("player-model"));
    EXPECT_TRUE(r.state["store"].contains("level"));
}

// A journal that is a folder keeps SQLite from using the store: the run goes on without saving,
// says why, and leaves the saved progress where it is, to come back once the folder is gone.
TEST(ComfortTest, AStoreThatCannotBeOpenedIsLeftAsItIsAndTheRunSaysWhy) {
    GameRunner game;
    SaveInt(game, "level", 1);
    const std::filesystem::path file = game.dataDir() + "/store.db";
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    std::filesystem::create_directory(game.dataDir() + "/store.db-journal");
    const std::string quit = R"([{"at": 2.0, "quit": true}])";

    GameRun r = game.Run("", quit);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["scene"], "level01");
    ASSERT_TRUE(r.state["storeProblem"].is_string()) << r.state.dump();
    EXPECT_NE(r.state["storeProblem"].get<std::string>().find("store.db-journal is a folder"), std::string::npos);
    EXPECT_NE(r.out.find("keeping values in memory only"), std::string::npos) << r.out;
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.dataDir()), {}), 2) << "store.db and the folder";

    std::filesystem::remove(game.dataDir() + "/store.db-journal");
    GameRun again = game.Run("", quit);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.state["scene"], "level02");
    EXPECT_TRUE(again.state["storeProblem"].is_null());
}

TEST(ComfortTest, RestartLevelStartsTheBattleAgainAndQuitGoesToTheLobby) {
    GameRun restarted = GameRunner().Run("", PausedBattle(R"(,
        {"frame": 200, "click": "pause-screen/RestartButton"},
        {"frame": 230, "quit": true})"));
    ASSERT_EQ(restarted.status, 0) << restarted.out;
    EXPECT_EQ(restarted.state["paused"], false);
    EXPECT_EQ(restarted.state["activeStates"], json::array({"Run"}));
    EXPECT_EQ(restarted.state["levelStatistics"]["shots"], 0);  // a fresh level's statistics

    GameRun quit = GameRunner().Run("", PausedBattle(R"(,
        {"frame": 200, "click": "pause-screen/QuitButton"},
        {"frame": 230, "quit": true})"));
    EXPECT_EQ(quit.state["paused"], false);
    EXPECT_EQ(quit.state["activeStates"], json::array({"Lobby"}));
}

TEST(ComfortTest, EverySettingChangesByItsButtonAndSurvivesARestart) {
    struct Case {
        const char* button;
        const char* key;
        int before, after;
    };
    const Case cases[] = {
        {"MusicVolumeButton", "settings.music-volume", 60, 80},
        {"EffectsVolumeButton", "settings.effects-volume", 100, 0},
        {"AimSensitivityXButton", "settings.aim-sensitivity-x", 100, 150},
        {"AimSensitivityYButton", "settings.aim-sensitivity-y", 100, 150},
        {"InvertYButton", "settings.invert-y", 0, 1},
        {"LeftHandedButton", "settings.left-handed", 0, 1},
        {"ScreenShakeButton", "settings.screen-shake", 1, 0},
        {"FrameCapButton", "settings.frame-cap", 60, 0},
        {"ShowFrameTimeButton", "settings.show-frame-time", 0, 1},
        {"AimAssistButton", "settings.aim-assist", 1, 0},
        {"RenderScaleButton", "settings.render-scale", 0, 100},
    };
    GameRunner game;
    std::string script = R"([{"at": 1.5, "click": "lobby-screen/SettingsButton"})";
    double at = 1.6;
    for (const Case& c : cases) {
        script += R"(, {"at": )" + std::to_string(at) + R"(, "click": "settings-screen/)" + c.button + "\"}";
        at += 0.1;
    }
    script += R"(, {"at": )" + std::to_string(at) + R"(, "click": "settings-screen/CloseButton"}, {"at": )" +
              std::to_string(at + 0.1) + R"(, "quit": true}])";
    GameRun first = game.Run("", script);
    ASSERT_EQ(first.status, 0) << first.out;
    GameRun next = game.Run("--frames 70");  // a new process on the same saved data
    for (const Case& c : cases) {
        EXPECT_EQ(first.state["settings"][c.key], c.after) << c.key;
        EXPECT_EQ(first.state["store"][c.key], c.after) << c.key;
        EXPECT_EQ(next.state["settings"][c.key], c.after) << c.key << " after a restart";
    }
    EXPECT_EQ(next.state["activeStates"], json::array({"Lobby"}));

    // Unknown stored values fall back to the defaults.
    GameRunner damaged;
    SaveInt(damaged, "settings.frame-cap", 45);
    SaveInt(damaged, "settings.music-volume", -5);
    SaveInt(damaged, "settings.aim-assist", 7);
    SaveInt(damaged, "settings.render-scale", 45);
    GameRun r = damaged.Run("--frames 10");
    EXPECT_EQ(r.state["settings"]["settings.render-scale"], 0) << "automatic";
    EXPECT_EQ(r.state["settings"]["settings.aim-assist"], 1);
    EXPECT_EQ(r.state["settings"]["settings.frame-cap"], 60);
    EXPECT_EQ(r.state["settings"]["settings.music-volume"], 60);
}

// The view after one scripted drag in the battle, with the settings given.
json ViewAfterDrag(const std::string& drag, std::initializer_list<std::pair<const char*, int>> settings,
                   const std::string& more = "") {
    GameRunner game;
    for (auto& [key, value] : settings) SaveInt(game, key, value);
    GameRun r = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.5, "drag": )" + drag + R"(, "from": [540, 1400], "frames": 10})" + more +
                                 R"(, {"at": 3.1, "quit": true}])");
    EXPECT_EQ(r.status, 0) << r.out;
    return r.state["view"];
}

TEST(ComfortTest, AimSettingsShapeWhatADragDoes) {
    const float startPitch = ViewAfterDrag("[0, 0]", {})["pitch"];
    const float up = ViewAfterDrag("[0, 40]", {})["pitch"].get<float>() - startPitch;
    const float inverted = ViewAfterDrag("[0, 40]", {{"settings.invert-y", 1}})["pitch"].get<float>() - startPitch;
    ASSERT_NE(up, 0);
    EXPECT_NEAR(inverted, -up, 1e-3);
    const float faster = ViewAfterDrag("[0, 40]", {{"settings.aim-sensitivity-y", 200}})["pitch"].get<float>() - startPitch;
    EXPECT_NEAR(faster, 2 * up, 1e-3);

    const float side = ViewAfterDrag("[40, 0]", {})["yaw"];
    const float slow = ViewAfterDrag("[40, 0]", {{"settings.aim-sensitivity-x", 50}})["yaw"];
    ASSERT_NE(side, 0);
    EXPECT_NEAR(slow, side / 2, 1e-3);
}

TEST(ComfortTest, LeftHandedMirrorsTheHandAndScreenShakeOffKeepsTheCameraStill) {
    EXPECT_GT(ViewAfterDrag("[0, 0]", {})["handX"].get<float>(), 0);
    EXPECT_LT(ViewAfterDrag("[0, 0]", {{"settings.left-handed", 1}})["handX"].get<float>(), 0);

    const std::string shake = R"(, {"at": 3.0, "key": "F5"})";  // the desktop's shake key
    json shaken = ViewAfterDrag("[0, 0]", {}, shake)["camera"];
    json still = ViewAfterDrag("[0, 0]", {{"settings.screen-shake", 0}}, shake)["camera"];
    EXPECT_NE(shaken, json::array({0, 0, 0}));
    EXPECT_EQ(still, json::array({0, 0, 0}));
}

// Runs the game headless until its output shows `line`, then kills it with SIGKILL.
int RunUntilThenKill(const GameRunner& game, const std::string& script, const std::string& line, std::string& out) {
    const std::string dir = game.dataDir() + "-kill";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/script.json") << script;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        const std::string input = dir + "/script.json";
        execl(SPELLKEEP_BINARY, SPELLKEEP_BINARY, "--headless", "--data-dir", game.dataDir().c_str(), "--input",
              input.c_str(), "--frames", "100000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buf[4096];
    while (out.find(line) == std::string::npos) {
        ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    // Right after: the game would go on (the reward landing, nothing else saved).
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(ComfortTest, AKillRightAfterAWonLevelKeepsThatLevelsProgress) {
    GameRunner game;
    std::string out;
    int signal = RunUntilThenKill(game, R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
                                            {"at": 2.05, "key": "F2", "hold": 0.5}])",
                                  "ProgressSave.Save(flushed)", out);
    ASSERT_EQ(signal, SIGKILL) << out;
    GameRun next = game.Run("--frames 70");
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(next.state["money"], 100);  // the reward, though its coins were still flying at the win
    EXPECT_EQ(next.state["level"], 1);
    EXPECT_EQ(next.state["scene"], "level02");
    EXPECT_EQ(next.state["store"]["player-model"], R"({"_openElementExperience":1})");
}

TEST(ComfortTest, ALevelEndSavesOnTopOfEarlierProgressWithoutAFocusLoss) {
    // The run ends with a plain quit, which saves nothing: what is stored came from the level end,
    // the reward coins included though they were still on their way. (Defeats take the same path
    // in Run; these levels have no enemies yet to lose to.)
    GameRunner game;
    SaveInt(game, "money", 30);
    SaveInt(game, "level", 1);
    GameRun r = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5}, {"at": 4.5, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["store"]["level"], 2);
    EXPECT_EQ(r.state["store"]["money"], 130);

    // A defeat (F3 while the waves still veto the win) saves too, with the level number unchanged.
    GameRun lost = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F3", "hold": 0.5}, {"at": 4.5, "quit": true}])");
    ASSERT_EQ(lost.status, 0) << lost.out;
    EXPECT_EQ(lost.state["activeStates"], json::array({"Fail"}));
    EXPECT_EQ(lost.state["store"]["level"], 2);
    EXPECT_EQ(lost.state["store"]["player-model"], R"({"_openElementExperience":1})");
}

std::string CopyContentWithBrokenLevel(const std::string& dir, const std::string& scene) {
    const std::string content = dir + "/content";
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(SPELLKEEP_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
    std::ofstream(content + "/scenes/" + scene + ".scene.json", std::ios::trunc) << R"({"objects": [{"name": 7}]})";
    return content;
}

TEST(ComfortTest, ALevelThatCannotLoadEndsAHeadlessRunWithStatus3AndKeepsTheLastGoodLevel) {
    GameRunner game;
    const std::string content = CopyContentWithBrokenLevel(game.dataDir() + "-content", "level02");
    GameRun r = game.Run("--content " + content, R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 8.0, "click": "win-screen/NextButton"},
        {"at": 12.0, "quit": true}])");
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("level02.scene.json"), std::string::npos) << r.out;
    EXPECT_EQ(r.state["scene"], "level01");
    EXPECT_EQ(r.state["store"]["level"], 0);  // the broken level is not where the next start begins
    EXPECT_NE(r.state["sceneError"].get<std::string>().find("level02"), std::string::npos);

    // The first level itself broken: the start-up's load fails the same way.
    GameRunner fresh;
    const std::string broken = CopyContentWithBrokenLevel(fresh.dataDir() + "-content", "level01");
    GameRun first = fresh.Run("--content " + broken + " --frames 120");
    EXPECT_EQ(first.status, 3) << first.out;
    EXPECT_EQ(first.state["scene"], "start");
}

TEST(ComfortTest, InAWindowTheErrorScreenLeadsBackToTheLobbyOfTheLastLevelThatLoaded) {
    GameRunner game;
    const std::string content = CopyContentWithBrokenLevel(game.dataDir() + "-content", "level02");
    const std::string script = game.dataDir() + "-back.json", dump = game.dataDir() + "-back-state.json";
    std::ofstream(script) << R"([
        {"at": 1.5, "click": "lobby-screen/StartButton"},
        {"at": 1.55, "key": "F2", "hold": 0.5},
        {"at": 6.0, "click": "win-screen/NextButton"},
        {"at": 8.0, "click": "error-screen/BackButton"}])";
    const char* display = std::getenv("DISPLAY");
    const std::string driver = display && *display ? "" : "SDL_VIDEODRIVER=offscreen ";
    const std::string cmd = driver + SPELLKEEP_BINARY + " --screen 540x960 --seconds 9 --data-dir " + game.dataDir() +
                            " --content " + content + " --input " + script + " --dump-state " + dump + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 6) GTEST_SKIP() << "no OpenGL window here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::ifstream in(dump);
    json state = json::parse(in, nullptr, false);
    EXPECT_NE(out.find("LoadScene(level02) failed"), std::string::npos) << out;
    EXPECT_EQ(state["scene"], "level01");
    EXPECT_EQ(state["activeStates"], json::array({"Lobby"}));
    EXPECT_EQ(state["level"], 0);
    EXPECT_EQ(state["money"], 100);  // the won level's reward stays
}

// Loudness of the capture between two times, as the root of the mean square.
float Loudness(const std::vector<float>& samples, int rate, double from, double to) {
    auto a = static_cast<std::size_t>(from * rate), b = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += samples[i] * samples[i];
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// The victory stinger is music, off here: tests/app/MusicTest.cpp hears it.
TEST(ComfortTest, TheSoundOfABattleHasItsShotsWhereTheyHappen) {
    GameRunner game;
    SaveInt(game, "settings.music-volume", 0);  // effects alone, so silence means silence
    const std::string wav = game.dataDir() + "-battle.wav";
    // Held from 2.3 s to 2.6 s: the gun fires; the battle is won 1.8 s after it starts at 2.0 s.
    GameRun r = game.Run("--audio-wav " + wav, R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 2.3, "press": [540, 1400]},
        {"at": 2.6, "release": true},
        {"at": 5.0, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_GT(r.state["levelStatistics"]["shots"].get<int>(), 0);
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(Engine::WavFile::Read(wav, samples, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, 5.0, 0.05);
    const float quiet = 0.002f, heard = 0.02f;
    EXPECT_LT(Loudness(samples, rate, 0.0, 1.95), quiet);   // the lobby, music off
    EXPECT_GT(Loudness(samples, rate, 2.3, 2.65), heard);   // shots
    EXPECT_LT(Loudness(samples, rate, 3.3, 3.75), quiet);   // the battle after the shots have landed
}

TEST(ComfortTest, TheVolumeSettingsTurnMusicAndEffectsUpAndDown) {
    struct Case {
        int music, effects;
        bool musicHeard, shotsHeard;
    };
    const Case cases[] = {{60, 100, true, true}, {0, 100, false, true}, {60, 0, true, false}};
    for (const Case& c : cases) {
        GameRunner game;
        SaveInt(game, "settings.music-volume", c.music);
        SaveInt(game, "settings.effects-volume", c.effects);
        const std::string wav = game.dataDir() + "-volume.wav";
        GameRun r = game.Run("--audio-wav " + wav, R"([
            {"at": 2.0, "click": "lobby-screen/StartButton"},
            {"at": 2.3, "press": [540, 1400]},
            {"at": 2.6, "release": true},
            {"at": 2.7, "quit": true}])");
        ASSERT_EQ(r.status, 0) << r.out;
        std::vector<float> samples;
        int rate = 0;
        std::string error;
        ASSERT_TRUE(Engine::WavFile::Read(wav, samples, rate, error)) << error;
        const float lobby = Loudness(samples, rate, 1.2, 1.95), battle = Loudness(samples, rate, 2.3, 2.65);
        EXPECT_EQ(lobby > 0.01f, c.musicHeard) << c.music << "/" << c.effects << ": " << lobby;
        // With the music on, the shots are what makes the battle louder than the music alone.
        EXPECT_EQ(battle > lobby + 0.01f, c.shotsHeard) << c.music << "/" << c.effects << ": " << battle;
    }
}

}  // namespace
