/*
 * Checks how the game binary starts, reports trouble and ends by running it as a child process and
 * reading its exit status and printed text. Each test writes the content, scripts or links it
 * needs under the fixture's temporary folder, builds a flag string and passes it to RunGame. The
 * expected statuses sort failures by cause: 2 for flags and input scripts, 3 for content, 5 for an
 * output that cannot be written. Tables of cases share one folder within a test, so the loops
 * rewrite or remove what an earlier case left there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct GameRun {
    int status;
    std::string out;
};

// Runs the game binary with the given flags; stdout and stderr together.
GameRun RunGame(const std::string& flags) {
    // Window runs use the offscreen driver where there is no display.
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display. The flags go to the shell unquoted, so it splits them
    // at spaces and a path containing one would arrive as two arguments.
    std::string cmd = std::string(display && *display ? "" : "SDL_VIDEODRIVER=offscreen ") + SPELLKEEP_BINARY + " " +
                      flags + " 2>&1";
    // The output is read to its end before pclose: a child that fills the pipe waits for a reader,
    // and one whose pipe is closed early can be stopped by a signal.
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    // Any end other than a normal exit gives -1, as does a failed pclose, and no test expects that
    // status.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Gives each test an empty content tree and removes it afterwards. The content folder starts
// without scenes, so a test that passes it with --content must first write start.scene.json, the
// scene loaded when no --scene is given.
class HeadlessRunTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart. Tests within one process
    // reuse the name, which works because TearDown clears the folder between them.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-app-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir / "content/scenes"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // All runs within a test share this data folder, so saved data can carry from one case to the
    // next.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(HeadlessRunTest, DemoSceneShowsTheLifecycleOrderAndEndsWithASummary) {
    GameRun r = RunGame("--headless --scene demo --frames 60 " + DataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    // A missing text gives npos, the largest value, so an absent left-hand line fails the order
    // checks below.
    auto at = [&](const std::string& s) { return r.out.find(s); };
    EXPECT_LT(at("registry (order -10000): created"), at("services (order -1000): created"));
    EXPECT_LT(at("services (order -1000): created"), at("injector (order -100): created"));
    EXPECT_LT(at("injector (order -100): created"), at("castle (order 0): created"));
    EXPECT_LT(at("castle (order 0): becomes active"), at("registry (order -10000): first frame"));
    EXPECT_NE(at("gate (starts inactive) (order 0): created"), std::string::npos);
    EXPECT_LT(at("asks for its object to be destroyed"), at("gate (starts inactive) (order 0): destroyed"));
    // Sixty frames at the default step of 1/60 s make the 1.000 s.
    EXPECT_NE(at("spellkeep: ran 60 frames (1.000 s of game time) in scene \"demo\""), std::string::npos) << r.out;
    // The first frame swaps the scene in: it is counted apart from the 59 others.
    EXPECT_NE(at("spellkeep: battle frames: median "), std::string::npos) << r.out;
    EXPECT_NE(at(" us (59 frames, "), std::string::npos) << r.out;
    EXPECT_NE(at(" over 1 ms; 1 level-load frames left out, longest "), std::string::npos) << r.out;
}

TEST_F(HeadlessRunTest, BadFlagsAndBadContentExitNonZeroWithAMessage) {
    struct Case {
        std::string flags;
        int status;
        std::string message;
    } cases[] = {
        {"--headless", 2, "--headless needs --frames N"},
        {"--headless --frames -3", 2, "--frames"},
        {"--headless --frames 1 --screen 10by20", 2, "--screen: expected WxH"},
        {"--headless --frames 1 --dt 0", 2, "--dt"},
        {"--headless --frames 1 --dt nan", 2, "--dt"},
        {"--headless --frames 1 --dt -nan", 2, "--dt"},
        {"--headless --frames 1 --dt NaN", 2, "--dt"},
        {"--headless --frames 1 --dt inf", 2, "--dt"},
        {"--headless --frames 1 --dt -inf", 2, "--dt"},
        {"--headless --frames 1 --bogus", 2, "--bogus"},
        {"--headless --frames 1 --scene nowhere", 3, "scenes/nowhere.scene.json"},
        {"--headless --frames 1 --content /definitely/not/here", 2, "--content"},
    };
    // The checks are EXPECTs, so one failing case does not hide the rest, and the trace names the
    // flags that failed.
    for (auto& c : cases) {
        SCOPED_TRACE(c.flags);
        GameRun r = RunGame(c.flags + " " + DataDir());
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(HeadlessRunTest, MalformedSceneIsReportedWithFileAndPointer) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(dir / "content/scenes/start.scene.json") << R"({"objects": [{"components": [{"type": "Nope"}]}]})";
    GameRun r = RunGame("--headless --frames 5 --content " + (dir / "content").string() + " " + DataDir());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("scenes/start.scene.json: /objects/0/components/0/type: a registered component type"),
              std::string::npos)
        << r.out;
}

// The numbers fail in different ways. 1e400 is past the largest double, about 1.8e308, while 1e300
// fits a double and must be stopped by the script's own limits. 4294967297 is 2^32 + 1: cut to 32
// bits it would become 1, a valid layer, so the range has to be checked before narrowing.
TEST_F(HeadlessRunTest, OutOfRangeNumbersAndBadFilesExitWithFileAndPointer) {
    const std::string content = "--content " + (dir / "content").string();
    const std::string script = (dir / "script.json").string();
    std::filesystem::create_directories(dir / "content/assets");
    struct Case {
        const char* what;
        const char* scene;   // content/scenes/start.scene.json
        const char* layers;  // content/assets/layers.json, when given
        const char* input;   // the input script, when given
        int status;
        std::string message;
    } cases[] = {
        {"a number beyond the double range in a scene", R"({"objects": [{"position": [0, 0, 1e400]}]})", nullptr,
         nullptr, 3, "scenes/start.scene.json: /objects/0/position/2: a number in the double range, got 1e400"},
        {"a layer number beyond 32 bits", R"({"objects": []})", R"({"layers": {"Sky": 4294967297}})", nullptr, 3,
         "assets/layers.json: /layers/Sky: a layer number 0..31"},
        {"a number beyond the double range in a script", R"({"objects": []})", nullptr, R"([{"at": 1e400, "quit": true}])",
         2, script + ": input script: /0/at: a number in the double range"},
        {"a script time past the limit", R"({"objects": []})", nullptr, R"([{"at": 1e300, "quit": true}])", 2,
         "\"at\" must be at most"},
        {"a hold that never releases", R"({"objects": []})", nullptr, R"([{"at": 0, "key": "F3", "hold": 1e300}])", 2,
         "\"hold\" must be at most"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "content/scenes/start.scene.json") << c.scene;
        // Clears the layers of the case before, which would otherwise fail the later script cases
        // with status 3. Removing a file that is not there is no error.
        std::filesystem::remove(dir / "content/assets/layers.json");
        if (c.layers) std::ofstream(dir / "content/assets/layers.json") << c.layers;
        std::string flags = "--headless --frames 5 " + content + " " + DataDir();
        if (c.input) {
            std::ofstream(script) << c.input;
            // A script run gets no --frames.
            flags = "--headless " + content + " " + DataDir() + " --input " + script;
        }
        GameRun r = RunGame(flags);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(HeadlessRunTest, AnElementSaveKeyThatClashesStopsTheStartNamingBothFiles) {
    // The game's own content, with one element's key changed.
    const auto content = dir / "full-content";
    // Works on a copy, so the source tree's content stays untouched.
    std::filesystem::copy(SPELLKEEP_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
    const auto earth = content / "assets/skills/earth.json";
    std::ifstream in(earth);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* key;
        std::string message;
    } cases[] = {
        {"skill-fire", "assets/skills/fire.json and assets/skills/earth.json both use \"skill-fire\""},
        {"player-model", "assets/skills/earth.json: /saveKey: a saveKey that is not the game's own key \"player-model\""},
    };
    // Each case starts from the original text, since the key searched for is gone from the file
    // once a case has rewritten it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string text = original;
        const std::string from = R"("saveKey": "skill-earth")";
        // Stops here if earth.json spells the pair differently, even by one space; replace would
        // throw on npos.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), std::string(R"("saveKey": ")") + c.key + "\"");
        std::ofstream(earth) << text;
        GameRun r = RunGame("--headless --frames 5 --content " + content.string() + " " + DataDir());
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// The Model child has no components. The error is expected at components/1, the Enemy that needs
// the model, and in the template's file rather than the scene's.
TEST_F(HeadlessRunTest, ASceneWhoseWaveSendsAnEnemyWithoutItsModelExits3NamingTheTemplate) {
    std::filesystem::create_directories(dir / "content/templates");
    std::ofstream(dir / "content/templates/hollow.json") << R"({"objects": [{"id": "e", "name": "Hollow", "components": [
        {"type": "SharedObject"},
        {"type": "Enemy", "_aiBehaviour": {"type": "CastleAttackerAiBehaviour"}, "_navAgent": {"ref": "e", "component": "NavAgent"}},
        {"type": "NavAgent", "height": 2}], "children": [{"name": "Model"}]}]})";
    std::ofstream(dir / "content/scenes/start.scene.json") << R"({"objects": [{"name": "Spawn", "components": [
        {"type": "SharedObject"},
        {"type": "EnemyWavePoint", "_waves": [{"delay": 0, "template": {"template": "templates/hollow.json"}, "count": 1}]}]}]})";
    GameRun r = RunGame("--headless --frames 5 --content " + (dir / "content").string() + " " + DataDir());
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("templates/hollow.json: /objects/0/components/1: an enemy model component"), std::string::npos)
        << r.out;
}

TEST_F(HeadlessRunTest, AnInputScriptThatIsNoRegularFileIsRefused) {
    std::filesystem::path pipe = dir / "script.fifo";
    // Opening a pipe that has no writer blocks the reader, so the game must refuse it by its file
    // type; otherwise this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    GameRun r = RunGame("--headless --scene demo " + DataDir() + " --input " + pipe.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << r.out;
}

// /dev/full opens normally but fails each write for lack of space, so those cases test errors that
// show only while writing. The others fail on the path: a link, and a folder that does not exist.
TEST_F(HeadlessRunTest, AnOutputThatCannotBeWrittenExitsFiveAndSaysWhy) {
    std::ofstream(dir / "target.txt") << "precious";
    std::filesystem::create_symlink(dir / "target.txt", dir / "linked.json");
    const std::string linked = (dir / "linked.json").string();
    struct Case {
        const char* flags;
        std::string file;
        const char* message;
    } cases[] = {
        {"--headless --frames 5 --dump-state", "/dev/full", "cannot write the state dump"},
        {"--headless --frames 5 --autoplay --report", "/dev/full", "cannot write the report"},
        {"--headless --frames 5 --audio-wav", "/dev/full", "cannot write the sound file"},
        {"--headless --frames 5 --dump-state", linked, "it is a link"},
        {"--headless --frames 5 --audio-wav", (dir / "no/such/folder/out.wav").string(), "cannot write the sound file"},
        // A window on Mesa's software OpenGL, no display needed.
        {"--frames 3 --screenshot", "/dev/full", "cannot write the screenshot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " " + c.file);
        // The file comes last because it is the value of the final flag in each case.
        GameRun r = RunGame("--scene demo " + DataDir() + " " + c.flags + " " + c.file);
        if (r.status == 6) continue;  // no OpenGL window on this machine: the window tests skip too
        EXPECT_EQ(r.status, 5) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    // The refused link must also have left its target's text alone.
    std::ifstream in(dir / "target.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

}  // namespace
