// Animation content loaded from JSON: a working controller end to end, and bad content failing at
// load with a ContentError that names the file and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AnimationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/FloatCurveAsset.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/content/Content.h"

using namespace Engine;
using AnimTest::EventLog;

namespace {

// A component with an inline curve field, as game components carry them.
class CurveHolder : public Component {
public:
    // Keeps no keys when the JSON leaves the field out. That is allowed, while an explicit empty
    // "keys" list fails the load; tests below cover both.
    FloatCurve curve;
    void Reflect(Reflector& r) override { Field(r, "curve", curve); }
};

// Gives each test a content root of its own under the temp directory. Tests write JSON there
// through Write, then load it as an asset or build a scene that refers to it, so errors come from
// the real loading path. The paths kept in the fixture link the steps: the clip is written first,
// the controller names the clip, and the scene names the controller.
class AnimationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimTest::RegisterTestTypes();
        TypeRegistry::Instance().AddComponent<CurveHolder>("AnimTestCurveHolder");
        oldRoot = Content::Root();
        // The process id keeps test processes that run at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() / ("spellkeep-animation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "assets");
        Content::SetRoot(root);
        // Assets stay cached for the process: every test writes its own names.
        prefix = std::string("assets/") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
    }
    void TearDown() override {
        // The old root goes back before the directory is deleted, so Content is not left pointing
        // at a missing directory.
        Content::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    // Returns the path relative to the root, the form that LoadAsset and the "asset" fields take
    // and that ContentError::file() reports. The stream is a temporary, so the file is flushed and
    // closed before the return.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = prefix + name;
        std::ofstream(root / path) << text;
        return path;
    }
    // The clip and controller of an enemy that attacks while "attack" is set.
    void WriteEnemyAssets(const std::string& clipEvent = "OnHit", const std::string& trackPath = "Arm") {
        // The arm moves along z at 2 units a second and the event sits at half the clip, so tests
        // can work out both from the time played. Any method or track path other than the defaults
        // makes a clip that is well formed but does not fit the enemy.
        clipPath = Write("attack.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
            "tracks": [{"path": ")" + trackPath + R"(", "property": "LocalPosition",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}],
            "events": [{"time": 0.5, "method": ")" + clipEvent + R"("}]})");
        // Needs clipPath from the step above. There is no "defaultState", so the enemy starts in
        // Idle, the first state, and the condition without a value tests for true.
        controllerPath = Write("enemy.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "attack", "type": "Bool"}],
            "states": [{"name": "Idle"}, {"name": "Attack", "clip": {"asset": ")" + clipPath + R"("}}],
            "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "attack"}]}]})");
    }
    // Call WriteEnemyAssets first, since the scene names controllerPath. The extra text is pasted
    // straight after the Animator's closing brace, so it has to start with a comma. The Animator
    // is component 1, after the event log, and expected error pointers count on that order.
    std::string EnemyScene(const std::string& extraComponent = "") {
        return R"({"objects": [{"id": "e", "name": "Enemy", "components": [
            {"type": "AnimTestEventLog"}, {"type": "Animator", "controller": {"asset": ")" + controllerPath + R"("}})" +
               extraComponent + R"(], "children": [{"id": "arm", "name": "Arm"}]}]})";
    }
    // Hands the error back for the caller to check. When nothing is thrown it records a failure
    // and returns an error with empty fields, so the caller's own checks still run and fail too.
    ContentError BuildFails(const std::string& text) {
        try {
            Content::BuildFromText(text, "test.json");
        } catch (const ContentError& e) {
            return e;
        }
        ADD_FAILURE() << "no content error";
        return ContentError("", "", "");
    }

    std::filesystem::path oldRoot, root;
    std::string prefix, clipPath, controllerPath;
};

TEST_F(AnimationContentTest, AuthoredControllerPlaysItsClipAndCallsItsEvent) {
    WriteEnemyAssets();
    World world;
    auto roots = Content::BuildFromText(EnemyScene(), "test.json");
    SceneObject* enemy = world.Attach(std::move(roots.front()));
    auto* anim = enemy->GetComponent<Animator>();
    auto* log = enemy->GetComponent<EventLog>();
    anim->SetBool("attack", true);
    // This frame takes the transition and also plays the new state's clip for 0.25 s; the next one
    // brings the clip to 0.75 s.
    world.Frame(0.25f);
    EXPECT_EQ(anim->currentStateName(), "Attack");
    world.Frame(0.5f);
    // Going from 0.25 s to 0.75 s passes the event at 0.5 s once, and the loop has not come round
    // yet.
    EXPECT_EQ(log->calls.size(), 1u);
    // At 0.75 s of a 1 s track from 0 to 2, z is 0.75 * 2 = 1.5.
    EXPECT_NEAR(enemy->Find("Arm")->transform()->localPosition().z, 1.5f, 1e-5f);
}

TEST_F(AnimationContentTest, BadControllerOrClipFailsInItsOwnFile) {
    // The pointer must match exactly, and an empty one means the whole document. The expected text
    // only has to occur somewhere in the message, so wording around it can change.
    struct Case { const char* what; std::string asset; const char* pointer; const char* expected; };
    const Case cases[] = {
        {"transition to a missing state",
         R"({"type": "AnimatorController", "states": [{"name": "Idle"}, {"name": "Walk"}],
             "transitions": [{"from": "Idle", "to": "Walk"}, {"from": "Walk", "to": "Run"}]})",
         "/transitions/1", "no state \"Run\""},
        {"transition on a missing parameter",
         R"({"type": "AnimatorController", "states": [{"name": "Idle"}],
             "transitions": [{"to": "Idle", "conditions": [{"parameter": "fly"}]}]})",
         "/transitions/0", "no parameter \"fly\""},
        {"missing default state",
         R"({"type": "AnimatorController", "states": [{"name": "Idle"}], "defaultState": "Walk"})",
         "/defaultState", "one of the states"},
        {"duplicate state", R"({"type": "AnimatorController", "states": [{"name": "A"}, {"name": "A"}]})",
         "/states", "distinct names"},
        {"no state", R"({"type": "AnimatorController"})", "", "at least one state"},
        {"speed past the bound", R"({"type": "AnimatorController", "states": [{"name": "A", "speed": 4294967296}]})",
         "/states/0/speed", "a speed of 0 to 1000"},
        {"negative speed", R"({"type": "AnimatorController", "states": [{"name": "A", "speed": -1}]})",
         "/states/0/speed", "a speed of 0 to 1000"},
        {"clip of length 0", R"({"type": "AnimationClip", "length": 0})", "/length", "above 0"},
        {"events out of order",
         R"({"type": "AnimationClip", "length": 1, "events": [{"time": 0.5, "method": "OnHit"}, {"time": 0.2, "method": "OnHit"}]})",
         "/events", "ascending"},
        {"event after the end", R"({"type": "AnimationClip", "length": 1, "events": [{"time": 2, "method": "OnHit"}]})",
         "/events", "within"},
        {"track without keys", R"({"type": "AnimationClip", "tracks": [{"path": "Arm", "keys": []}]})",
         "/tracks/0", "at least one key"},
        {"empty curve asset", R"({"type": "FloatCurve", "keys": []})", "/keys", "at least one key"},
        {"curve keys out of order", R"({"type": "FloatCurve", "keys": [{"time": 1}, {"time": 0}]})", "/keys",
         "ascending"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives bad0.json, bad1.json and so on, so no case can meet an asset cached
        // under another case's name.
        std::string path = Write("bad" + std::to_string(n++) + ".json", c.asset);
        try {
            Content::LoadAsset(path);
            // Reached only when the bad asset loads. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }
}

TEST_F(AnimationContentTest, ControllerWithABadTransitionFailsTheSceneThatUsesIt) {
    std::string bad = Write("bad.json", R"({"type": "AnimatorController", "states": [{"name": "Idle"}],
        "transitions": [{"from": "Idle", "to": "Missing"}]})");
    ContentError e = BuildFails(R"({"objects": [{"name": "O", "components": [
        {"type": "Animator", "controller": {"asset": ")" + bad + R"("}}]}]})");
    // The error keeps the controller's own path and place, although the load was started by the
    // scene in test.json.
    EXPECT_EQ(e.file(), bad);
    EXPECT_EQ(e.pointer(), "/transitions/0");
}

// These clips are valid by themselves. The mismatch shows only once the Animator's object is
// known, with its components and children, so the error points into the scene and not at the clip
// file.
TEST_F(AnimationContentTest, ClipThatDoesNotFitItsObjectFailsAtTheAnimator) {
    struct Case { const char* what; const char* method; const char* path; const char* expected; };
    const Case cases[] = {
        {"event method no component has", "OnMissing", "Arm", "\"OnMissing\""},
        {"track path with no child", "OnHit", "Leg", "\"Leg\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteEnemyAssets uses the same two file names on each call. The longer prefix makes
        // "-xattack.json" and then "-xxattack.json"; without it the second case could get the
        // first case's cached clip.
        prefix += "x";  // fresh asset names per case
        WriteEnemyAssets(c.method, c.path);
        ContentError e = BuildFails(EnemyScene());
        EXPECT_EQ(e.file(), "test.json");
        EXPECT_EQ(e.pointer(), "/objects/0/components/1");
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
    }
}

TEST_F(AnimationContentTest, LegacyPlayerChecksItsClipsToo) {
    // Only clipPath is used here; the controller written along with it plays no part. The Arm
    // child in the scene satisfies the track, which leaves the event method as the one thing
    // wrong.
    WriteEnemyAssets("OnMissing");
    ContentError e = BuildFails(R"({"objects": [{"name": "Fx", "components": [
        {"type": "LegacyAnimation", "clips": [{"asset": ")" + clipPath + R"("}]}],
        "children": [{"name": "Arm"}]}]})");
    EXPECT_EQ(e.pointer(), "/objects/0/components/0");
    EXPECT_NE(e.expected().find("\"OnMissing\""), std::string::npos);
}

TEST_F(AnimationContentTest, CurvesLoadInlineAndAsAssets) {
    auto* asset = Content::LoadAsset<FloatCurveAsset>(
        Write("speed.json", R"({"type": "FloatCurve", "keys": [{"time": 0, "value": 0.05}, {"time": 1, "value": 0.5}]})"));
    // Halfway between 0.05 and 0.5 is 0.275. Time 2 lies past the last key, so the next check gets
    // that key's value.
    EXPECT_FLOAT_EQ(asset->Evaluate(0.5f), 0.275f);
    EXPECT_FLOAT_EQ(asset->Evaluate(2), 0.5f);

    auto roots = Content::BuildFromText(R"({"objects": [{"name": "O", "components": [{"type": "AnimTestCurveHolder",
        "curve": {"keys": [{"time": 0, "value": 1, "outTangent": -1}, {"time": 1, "value": 0, "inTangent": -1}]}}]}]})",
                                        "test.json");
    EXPECT_FLOAT_EQ(roots.front()->GetComponent<CurveHolder>()->curve.Evaluate(0.25f), 0.75f);

    ContentError e = BuildFails(R"({"objects": [{"name": "O", "components": [
        {"type": "AnimTestCurveHolder", "curve": {"keys": []}}]}]})");
    // For an inline curve the pointer runs on through the component into the field, down to its
    // key list.
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/curve/keys");
}

TEST_F(AnimationContentTest, CopyOfALiveObjectWithAnUnsetCurveAndAnAnimator) {
    WriteEnemyAssets();
    World world;
    // The holder is added without a "curve", so its key list is empty on the live object.
    SceneObject* enemy = world.Attach(std::move(Content::BuildFromText(EnemyScene(
        R"(, {"type": "AnimTestCurveHolder"})"), "test.json").front()));
    // Copying has to accept the empty curve, even though the same state written out as an empty
    // "keys" list is a content error.
    SceneObject* copy = Instantiate(*enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetComponent<CurveHolder>()->curve.keys.empty());
    // The copy refers to the same controller as the original, not to a duplicate of it.
    EXPECT_EQ(copy->GetComponent<Animator>()->controller(), enemy->GetComponent<Animator>()->controller());
}

}  // namespace
