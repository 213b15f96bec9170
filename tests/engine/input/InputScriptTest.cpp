/*
 * Feeds JSON input scripts to the engine's input and checks what a component sees in each frame,
 * along with the errors for bad scripts. The fixture adds the script as an input driver and a
 * Recorder that samples the input once per frame; tests load a text, run frames and compare the
 * samples. Parsing rejects malformed entries up front, whereas element paths are looked up when
 * their entry comes due, and a failed lookup ends the run by asking the world to quit. Log capture
 * is switched on for each fixture test and undone afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace Engine;

namespace {
constexpr float kDt = 1.0f / 60;

// Stands where an interface element would.
class FixedElement : public Component, public IScreenElement {
public:
    explicit FixedElement(Vec2 c) : _center(c) {}
    bool ScreenCenter(Vec2& out) const override {
        out = _center;
        return true;
    }

private:
    Vec2 _center;
};

// What the game sees of the input in each frame's per-frame step.
struct Sample {
    std::uint64_t frame;  // from 0
    bool held, pressed, released;
    Vec2 position;
    bool f3;
};
// Takes one sample per update. Because it exists before the first frame, samples[n] is the state
// in frame n, and the tests index it that way.
class Recorder : public Component {
public:
    std::vector<Sample> samples;
    std::vector<bool> focus;

protected:
    void OnUpdate() override {
        Input& in = Input::Get();
        // During an update frameCount() already includes the current frame, so one is taken off to
        // number frames from 0 as the scripts do.
        samples.push_back({World::Current().frameCount() - 1, in.pointerHeld(), in.pointerPressedThisFrame(),
                           in.pointerReleasedThisFrame(), in.pointerPosition(), in.keyHeld("F3")});
    }
    void OnFocus(bool f) override { focus.push_back(f); }
};

struct ScriptRun : ::testing::Test {
    World world;
    Recorder* rec = nullptr;
    InputScript* script = nullptr;

    void SetUp() override {
        rec = world.CreateObject("Recorder")->AddComponent<Recorder>();
        SceneObject* panel = world.CreateObject("Panel");
        // Gives the path Panel/Button a known centre of (540, 300). Plain, its sibling, carries no
        // screen element, for the case where a path resolves but cannot be pressed.
        world.CreateObject("Button", panel->transform())->AddComponent<FixedElement>(Vec2{540, 300});
        world.CreateObject("Plain", panel->transform());
        // The input takes ownership of the driver; script is a borrowed pointer for reading its
        // state.
        script = Input::Get().AddDriver(std::make_unique<InputScript>());
        Log::StartCapture();
        Log::Echo(false);
    }
    void TearDown() override {
        // Capture and echo are settings of the whole Log, so they are put back for the tests that
        // follow.
        Log::Echo(true);
        Log::StopCapture();
    }
    // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
    // void.
    void Load(const std::string& text) { ASSERT_TRUE(script->Parse(text)) << script->error(); }
    void Run(int frames) {
        // Stops as soon as a quit is asked for, so frameCount() afterwards tells in which frame
        // that happened, even when more frames were requested.
        for (int i = 0; i < frames && !world.quitRequested(); ++i) world.Frame(kDt);
    }
    // The frames (from 0) in which a sample says yes.
    template <class F>
    std::vector<std::uint64_t> FramesWhere(F pred) const {
        std::vector<std::uint64_t> out;
        for (auto& s : rec->samples)
            if (pred(s)) out.push_back(s.frame);
        return out;
    }
    using Frames = std::vector<std::uint64_t>;
};
}  // namespace

TEST_F(ScriptRun, AClickByPathPressesOnTheElementCentreAndReleasesInTheNextFrame) {
    Load(R"([{"frame": 2, "click": "Panel/Button"}, {"frame": 5, "click": [10, 20]}])");
    Run(8);
    EXPECT_EQ(FramesWhere([](auto& s) { return s.pressed; }), (Frames{2, 5}));
    EXPECT_EQ(FramesWhere([](auto& s) { return s.released; }), (Frames{3, 6}));
    EXPECT_EQ(rec->samples[2].position, Vec2(540, 300));
    EXPECT_EQ(rec->samples[5].position, Vec2(10, 20));
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
}

TEST_F(ScriptRun, ADragPressesMovesEvenlyOverItsFramesAndReleasesWithTheLastMove) {
    // The drag is relative to its start: (100, -40) over 4 frames is (25, -10) a frame. The press
    // in frame 1 is at the start itself, the moves fall in frames 2 to 5, and the last of them
    // reaches (110, 10) together with the release, so frame 5 is no longer held.
    Load(R"([{"frame": 1, "drag": [100, -40], "frames": 4, "from": [10, 50]}])");
    Run(8);
    EXPECT_EQ(FramesWhere([](auto& s) { return s.pressed; }), (Frames{1}));
    EXPECT_EQ(FramesWhere([](auto& s) { return s.released; }), (Frames{5}));
    EXPECT_EQ(FramesWhere([](auto& s) { return s.held; }), (Frames{1, 2, 3, 4}));
    std::vector<Vec2> path;
    for (std::uint64_t f = 1; f <= 5; ++f) path.push_back(rec->samples[f].position);
    EXPECT_EQ(path, (std::vector<Vec2>{{10, 50}, {35, 40}, {60, 30}, {85, 20}, {110, 10}}));
}

TEST_F(ScriptRun, PressMoveAndReleaseAreSeparateSteps) {
    Load(R"([{"frame": 1, "press": "Panel/Button"}, {"frame": 2, "move": [600, 310]}, {"frame": 4, "release": true}])");
    Run(6);
    EXPECT_EQ(FramesWhere([](auto& s) { return s.held; }), (Frames{1, 2, 3}));
    EXPECT_EQ(rec->samples[1].position, Vec2(540, 300));
    // No entry is due in frame 3, so the pointer stays where the move in frame 2 left it.
    EXPECT_EQ(rec->samples[3].position, Vec2(600, 310));
    EXPECT_EQ(FramesWhere([](auto& s) { return s.released; }), (Frames{4}));
}

TEST_F(ScriptRun, AKeyIsHeldForItsHoldTimeOrOneFrame) {
    // Frame k starts at time k/60: pressed at 0.5 s (frame 30), released at the first frame at or
    // past 0.75 s (frame 45); the second press lasts one frame.
    Load(R"([{"at": 0.5, "key": "F3", "hold": 0.25}, {"frame": 50, "key": "F3"}])");
    Run(55);
    Frames expected;
    for (std::uint64_t f = 30; f < 45; ++f) expected.push_back(f);
    expected.push_back(50);
    EXPECT_EQ(FramesWhere([](auto& s) { return s.f3; }), expected);
}

TEST_F(ScriptRun, FocusAndQuitReachTheWorld) {
    Load(R"([{"frame": 1, "focus": false}, {"frame": 2, "focus": true}, {"at": 0.05, "quit": true}])");
    Run(10);
    EXPECT_EQ(rec->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.frameCount(), 4u) << "quit is asked in the frame at 0.05 s (frame 3 from 0)";
    EXPECT_FALSE(script->failed());
}

TEST_F(ScriptRun, AMissingElementFailsTheRunWhenItsEntryComesDue) {
    Load(R"([{"frame": 1, "click": [1, 1]}, {"frame": 3, "click": "Panel/Nope"}, {"frame": 4, "key": "A"}])");
    // Covers frames 0 to 2, one short of the entry with the missing element.
    Run(3);
    EXPECT_FALSE(script->failed()) << "nothing is looked up before the entry is due";
    Run(10);
    ASSERT_TRUE(script->failed());
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.frameCount(), 4u);
    const std::string& err = script->error();
    // Entries are counted from 0, so this is the second one.
    EXPECT_NE(err.find("entry 1"), std::string::npos) << err;
    // The entry is quoted as compact JSON with its keys in alphabetical order, not as it was
    // written in the script.
    EXPECT_NE(err.find(R"({"click":"Panel/Nope","frame":3})"), std::string::npos) << err;
    EXPECT_NE(err.find("no object \"Panel/Nope\""), std::string::npos) << err;
    EXPECT_TRUE(Log::Contains("entry 1", LogLevel::Error));
}

TEST_F(ScriptRun, AnObjectThatIsNoScreenElementFailsTheRun) {
    Load(R"([{"frame": 0, "press": "Panel/Plain"}])");
    Run(2);
    ASSERT_TRUE(script->failed());
    // The object exists, so the message must differ from the one for a path that finds nothing.
    EXPECT_NE(script->error().find("not a screen element"), std::string::npos) << script->error();
}

TEST(InputScriptParse, MalformedScriptsAreRejectedNamingTheEntry) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // 21 nested arrays, well past the limit of 8.
    std::string deep = "[" + std::string(20, '[') + std::string(20, ']') + "]";
    std::string tooMany = "[";
    // The loop includes 100000 itself, which makes 100001 entries, one over the limit.
    for (int i = 0; i <= 100000; ++i) tooMany += std::string(i ? "," : "") + R"({"frame": 1, "quit": true})";
    tooMany += "]";
    // The cases hold plain pointers into deep and tooMany, so those strings must outlive the
    // table. Several limits are tried one past their end, such as 36001 against 36000 seconds. The
    // frame limit of 2160000 is the same span at 60 frames a second. The values 1e400 and -1e999
    // lie beyond the range of a double, and 18446744073709551615 is the largest unsigned 64-bit
    // number.
    const Case cases[] = {
        {R"([{"at": 1, "klick": "A/B"}])", R"(entry 0 ({"at":1,"klick":"A/B"}): unknown action "klick")"},
        {R"([{"at": 1, "quit": true}, {"at": 2}])", "entry 1 ({\"at\":2}): no action"},
        {R"([{"at": 1, "click": [1, 2], "press": [1, 2]}])", "one action per entry"},
        {R"([{"click": [1, 2]}])", "exactly one of \"at\""},
        {R"([{"at": 1, "frame": 2, "click": [1, 2]}])", "exactly one of \"at\""},
        {R"([{"at": -1, "click": [1, 2]}])", "\"at\" must not be negative"},
        {R"([{"frame": 1.5, "click": [1, 2]}])", "\"frame\" must be a whole number"},
        {R"([{"at": 1, "click": [1]}])", "\"click\" must be an element path or [x, y]"},
        {R"([{"at": 1, "click": ["a", 2]}])", "must be a number"},
        {R"([{"at": 1, "move": "A/B", "frames": 3}])", "unknown key \"frames\" for a move"},
        {R"([{"at": 1, "drag": [1, 2], "frames": 0}])", "\"frames\" must be a whole number from 1"},
        {R"([{"at": 1, "drag": "A/B"}])", "\"drag\" must be [x, y]"},
        {R"([{"at": 1, "key": "f3"}])", "a key name"},
        {R"([{"at": 1, "key": "F3", "hold": 0}])", "\"hold\" must be more than 0"},
        {R"([{"at": 1, "release": false}])", "\"release\" must be true"},
        {R"([{"at": 1, "focus": "no"}])", "\"focus\" must be true or false"},
        {R"([{"at": 1, "at": 2, "quit": true}])", "twice"},
        {R"([{"at": 1, "quit": true})", "malformed JSON"},
        {R"({"at": 1, "quit": true})", "an array of entries"},
        {R"([3])", "entry 0 (3): an entry must be an object"},
        {deep.c_str(), "nesting no deeper than 8 levels"},
        {R"([{"at": 1e400, "quit": true}])", "input script: /0/at: a number in the double range, got 1e400"},
        {R"([{"at": 1, "click": [5, -1e999]}])", "input script: /0/click/1: a number in the double range"},
        {R"([{"at": 36001, "quit": true}])", "\"at\" must be at most 36000 seconds"},
        {R"([{"frame": 2160001, "quit": true}])", "\"frame\" must be at most 2160000"},
        {R"([{"frame": 18446744073709551615, "quit": true}])", "\"frame\" must be a whole number"},
        {R"([{"at": 1, "key": "F3", "hold": 1e300}])", "\"hold\" must be at most 3600 seconds"},
        {R"([{"at": 1, "drag": [1, 2], "frames": 100001}])", "\"frames\" must be a whole number from 1 to 100000"},
        {tooMany.c_str(), "at most 100000 entries, got 100001"},
    };
    for (const Case& c : cases) {
        // A fresh script for each case, so an error left by an earlier one cannot satisfy the
        // check.
        InputScript s;
        EXPECT_FALSE(s.Parse(c.text)) << c.text;
        EXPECT_NE(s.error().find(c.mentions), std::string::npos) << c.text << "\n  gave: " << s.error();
    }
}

namespace {
// The highest resident memory the process has reached so far, which Linux reports in kilobytes. It
// never goes down, so the difference between two calls is how far the peak rose in between.
long PeakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
}  // namespace

// 300 long drags in 16 KB of text once took 2.1 GB: every move was made up front.
TEST_F(ScriptRun, LongDragsMakeTheirMovesAsTheirFramesCome) {
    std::string text = "[";
    // 300 drags of 100000 frames come to 30 million moves, all starting in frame 0.
    for (int i = 0; i < 300; ++i)
        text += std::string(i ? "," : "") + R"({"frame": 0, "drag": [100, 0], "frames": 100000, "from": [0, 0]})";
    text += "]";
    // Read after the text is built, so the cost of building it is not counted.
    long before = PeakResidentKb();
    Load(text);
    Run(3);
    // Both sides are in kilobytes, so the allowance is 100 MB.
    EXPECT_LT(PeakResidentKb() - before, 100 * 1024);
    EXPECT_FALSE(script->finished());
    ASSERT_FALSE(rec->samples.empty());
    EXPECT_TRUE(rec->samples.back().held);
    // Each frame moves 100 / 100000 = 0.001. Frame 0 presses at the start and frames 1 and 2 move,
    // which gives 0.002; the tolerance is a tenth of one step, so a frame too many or too few
    // would show.
    EXPECT_NEAR(rec->samples.back().position.x, 100.0f * 2 / 100000, 1e-4);
}
