// Clip events call their method once per pass, also when a frame crosses the loop point; tracks
// drive the animated object's children.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Log.h"
#include "engine/fx/MeshBuilder.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "support/MeshBones.h"

using namespace Engine;
using AnimTest::EventLog;

namespace {

using TestSupport::Bone;

// Sets up an "Enemy" that records its event calls and has a child "Arm", plus a looping one-second
// clip with no events or tracks. Each test fills in the clip first and then starts it with
// Player().
class ClipEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimTest::RegisterTestTypes();
        obj = world.CreateObject("Enemy");
        log = obj->AddComponent<EventLog>();
        arm = world.CreateObject("Arm", obj->transform());
        clip.path("assets/anim/swing.json");
        clip.name("swing");
        clip.length = 1;
        clip.loop = true;
    }
    // Adds a new player component on each call, gives it the shared clip and starts it. Call it
    // once per test: a second call would put a second player on the same object.
    LegacyAnimation* Player() {
        auto* p = obj->AddComponent<LegacyAnimation>();
        p->AddClip(&clip);
        p->Play();
        return p;
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }

    World world;
    SceneObject* obj = nullptr;
    SceneObject* arm = nullptr;
    EventLog* log = nullptr;
    AnimationClip clip;
};

TEST_F(ClipEventTest, EventFiresInTheFrameThatPassesItsTimeOncePerLoop) {
    clip.events = {{0.5f, "OnHit"}};
    Player();
    Run(8, 0.25f);  // passes [0,.25) [.25,.5) [.5,.75) ... two loops
    // Frames are counted from 1. The event at 0.5 falls in the third frame, [0.5, 0.75); the
    // second pass begins with frame 5, so its event comes in frame 7.
    EXPECT_EQ(log->frames, (std::vector<std::uint64_t>{3, 7}));
}

TEST_F(ClipEventTest, EventCountMatchesLoopsPassedWhateverTheFrameLength) {
    clip.events = {{0.25f, "OnHit"}};
    // Each case plays about 10 s: the event at 0.25 s of each 1 s pass fires 10 times.
    struct Case { float dt; int frames; };
    // The lengths go from many frames per pass to several passes per frame. At 2.5 s the first
    // frame passes 0.25, 1.25 and 2.25, the next one 3.25 and 4.25, and so on: 3 + 2 + 3 + 2 = 10.
    // The runs of 9.9 s and 9.8 s also include the last event, at 9.25 s.
    for (Case c : {Case{1.0f / 60, 600}, Case{0.3f, 33}, Case{0.7f, 14}, Case{1.0f, 10}, Case{2.5f, 4}}) {
        SCOPED_TRACE(c.dt);
        // A world of its own for each case, so that the call count starts at zero and no earlier
        // player goes on running. Only the clip is shared.
        World w;
        SceneObject* o = w.CreateObject("O");
        auto* l = o->AddComponent<EventLog>();
        auto* p = o->AddComponent<LegacyAnimation>();
        p->AddClip(&clip);
        p->Play();
        for (int i = 0; i < c.frames; ++i) w.Frame(c.dt);
        EXPECT_EQ(l->calls.size(), 10u);
    }
}

TEST_F(ClipEventTest, FrameCrossingTheLoopPointFiresTheEndThenTheStartInOrder) {
    clip.events = {{0.1f, "OnOther"}, {0.95f, "OnHit"}};
    Player();
    Run(4, 0.3f);  // the 4th frame runs from 0.9 over the end to 0.2
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnOther", "OnHit", "OnOther"}));
    // Frame 4 fires twice: OnHit at 0.95 of the first pass, then OnOther at 0.1 of the second.
    // Sorting by time within the clip alone would swap them.
    EXPECT_EQ(log->frames, (std::vector<std::uint64_t>{1, 4, 4}));
}

TEST_F(ClipEventTest, ClipThatDoesNotLoopFiresStartAndEndEventsOnceThenStops) {
    clip.loop = false;
    // The events sit exactly on both ends. The one at 1.0 must fire when playback arrives at the
    // end, although there is no later frame to pass it.
    clip.events = {{0.0f, "OnOther"}, {1.0f, "OnHit"}};
    LegacyAnimation* p = Player();
    Run(3, 0.4f);
    EXPECT_FALSE(p->isPlaying());
    // Playback ended in the third frame, at 1.2 s. More frames must neither repeat the end event
    // nor start over.
    Run(3, 0.4f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnOther", "OnHit"}));
}

TEST_F(ClipEventTest, EventReachesEveryComponentWithTheMethodButNotOthers) {
    clip.events = {{0.0f, "OnHit"}};
    auto* second = obj->AddComponent<EventLog>();
    // On the child, to show that an event goes to the components of the animated object only and
    // is not passed down the hierarchy.
    auto* elsewhere = arm->AddComponent<EventLog>();
    Player();
    world.Frame(0.1f);
    EXPECT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_TRUE(elsewhere->calls.empty());
}

TEST_F(ClipEventTest, EventThatDeactivatesTheObjectEndsTheStepSafely) {
    clip.events = {{0.1f, "OnHit"}, {0.2f, "OnOther"}};
    // Switches the object off in the middle of the step. Both events lie within the one 0.5 s
    // frame, so OnOther is due right after this call and has to be dropped.
    log->onHit = [this] { obj->SetActive(false); };
    Player();
    world.Frame(0.5f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnHit"}));
    world.Frame(0.5f);
    EXPECT_EQ(log->calls.size(), 1u);
}

TEST_F(ClipEventTest, EventThatThrowsIsLoggedAndPlaybackGoesOn) {
    clip.events = {{0.1f, "OnHit"}, {0.2f, "OnOther"}};
    // The exception must be caught around the single call: the second event of the same frame
    // still has to fire.
    log->onHit = [] { throw std::runtime_error("boom"); };
    Log::StartCapture();
    Log::Echo(false);
    Player();
    world.Frame(0.5f);
    Log::Echo(true);
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
    Log::StopCapture();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"OnHit", "OnOther"}));
}

TEST_F(ClipEventTest, TracksInterpolateLinearlyAndClampAfterTheLastKey) {
    clip.loop = false;
    clip.length = 2;
    // A path names a child of the animated object, and an empty path means the object itself. The
    // scale track starts only at 0.5 s, to check the time before a first key.
    clip.tracks = {
        AnimTest::MakeTrack("Arm", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {2, 0, 4}}}),
        AnimTest::MakeTrack("Arm", ClipProperty::LocalRotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}),
        AnimTest::MakeTrack("", ClipProperty::LocalScale, {{0.5f, {1, 1, 1}}, {1, {3, 3, 3}}}),
    };
    Player();
    world.Frame(0.25f);
    Transform* a = arm->transform();
    // A quarter of the way between the keys at 0 and 1: x is 0.25 * 2 = 0.5, z is 0.25 * 4 = 1 and
    // the angle 0.25 * 90 = 22.5.
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(a->localPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(a->localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(obj->transform()->localScale().x, 1.0f, 1e-6f);  // before its first key
    world.Frame(0.5f);                                                // t = 0.75
    // 0.75 is halfway between the keys at 0.5 and 1, so the scale is halfway from 1 to 3.
    EXPECT_NEAR(obj->transform()->localScale().y, 2.0f, 1e-5f);
    world.Frame(1.0f);  // t = 1.75, past the last key
    EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-6f);
    EXPECT_NEAR(a->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ClipEventTest, ClipAtRestStopsMarkingTransformsMoved) {
    clip.loop = false;
    clip.tracks = {AnimTest::MakeTrack("Arm", ClipProperty::LocalRotation, {{0, {10, 20, 30}}})};
    Player();
    world.Frame(0.1f);
    // Taken after the first frame, which turns the arm to the track's only key. Later frames
    // arrive at the same rotation and must leave the version alone, or whatever follows it would
    // see a resting object as moving.
    const std::uint64_t version = arm->transform()->version();
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(arm->transform()->version(), version);
}

TEST_F(ClipEventTest, CheckTargetsNamesAMissingPathOrMethod) {
    clip.tracks = {AnimTest::MakeTrack("Arm", ClipProperty::LocalPosition, {{0, {}}})};
    clip.events = {{0.5f, "OnHit"}};
    // An empty string means that every target was found. From here one name at a time is broken
    // and then mended, so each error has a single cause.
    EXPECT_EQ(ClipPlayback::CheckTargets(clip, *obj), "");

    clip.tracks[0].path = "Leg";
    EXPECT_NE(ClipPlayback::CheckTargets(clip, *obj).find("\"Leg\""), std::string::npos);
    clip.tracks[0].path = "Arm";

    clip.events[0].method = "OnMissing";
    EXPECT_NE(ClipPlayback::CheckTargets(clip, *obj).find("\"OnMissing\""), std::string::npos);
    clip.events[0].method = "OnHit";
    // The method has to be on the animated object itself, not on a child.
    clip.tracks.clear();
    // The tracks are cleared first because "Arm" is not a path below the arm itself. The missing
    // OnHit is then the only thing left to report.
    EXPECT_NE(ClipPlayback::CheckTargets(clip, *arm), "");
}

// Enemy
//   Arm    a plain child
//   Body   a skinned box with the bones Spine and Hat (a child of Spine)
class BoneTrackTest : public ClipEventTest {
protected:
    // The base SetUp has to run first: the body is created as a child of the object it makes.
    void SetUp() override {
        ClipEventTest::SetUp();
        mesh = MeshBuilder::Box({1, 1, 1});
        // The second argument is the index of the parent bone: -1 for none, 0 for Spine.
        mesh->bones({Bone("Spine", -1, {0, 1, 0}), Bone("Hat", 0, {0, 0.5f, 0})});
        skin = world.CreateObject("Body", obj->transform())->AddComponent<SkinnedMeshRenderer>();
        MeshDescription d;
        d.mesh.reset(mesh.get());
        skin->meshDescription(d);
    }
    std::unique_ptr<Mesh> mesh;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(BoneTrackTest, TracksDriveTheBonesOfASkinnedMeshBesideObjects) {
    clip.loop = false;
    // A bone is addressed by the path of the object with the skinned mesh and then the bone's own
    // name. Hat is "Body/Hat", although it hangs below Spine.
    clip.tracks = {AnimTest::MakeTrack("Body/Spine", ClipProperty::LocalRotation, {{0, {0, 0, 0}}, {1, {0, 0, 40}}}),
                   AnimTest::MakeTrack("Body/Hat", ClipProperty::LocalPosition, {{0, {0, 0.5f, 0}}, {1, {0, 1.5f, 0}}}),
                   AnimTest::MakeTrack("Body/Hat", ClipProperty::LocalScale, {{0, {2, 2, 2}}}),
                   AnimTest::MakeTrack("Arm", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {4, 0, 0}}})};
    Player();
    Run(2, 0.25f);
    // Two frames of 0.25 s reach the middle of the one-second keys: 20 of 40 degrees, Hat's y
    // halfway from 0.5 to 1.5, and the arm at 2 of 4. The scale track has one key and holds it.
    EXPECT_LT(Angle(skin->bonePose(0).rotation, Quat::Euler(0, 0, 20)), 0.01f);
    EXPECT_NEAR(skin->bonePose(1).position.y, 1.0f, 1e-5f);
    EXPECT_EQ(skin->bonePose(1).scale, (Vec3{2, 2, 2}));
    EXPECT_NEAR(arm->transform()->localPosition().x, 2.0f, 1e-5f);
    // The body's own transform is not what the bone tracks move.
    EXPECT_EQ(skin->transform()->localRotation(), Quat::identity());
    EXPECT_EQ(skin->transform()->localPosition(), Vec3::zero());
}

TEST_F(BoneTrackTest, CheckTargetsTakesBonesOfASkinnedMeshAndNamesWrongOnes) {
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"Body/Spine", true},  {"Body/Hat", true},   {"Body", true},       {"Arm", true},
        {"Body/Leg", false},   {"Arm/Spine", false},  // Arm has no skinned mesh
        {"Spine", false},                             // nor has the animated object itself
        {"Nope/Spine", false}, {"Body/Spine/Hat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The clip has no events here, so the path of this single track is all that can fail.
        clip.tracks = {AnimTest::MakeTrack(c.path, ClipProperty::LocalRotation, {{0, {}}})};
        const std::string error = ClipPlayback::CheckTargets(clip, *obj);
        if (c.found)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
    }
    // A bone of a mesh on the animated object itself needs no object part.
    clip.tracks = {AnimTest::MakeTrack("Hat", ClipProperty::LocalRotation, {{0, {}}})};
    // The object with the mesh is the animated one this time, so the bone's name is the whole
    // path.
    EXPECT_EQ(ClipPlayback::CheckTargets(clip, *skin->sceneObject()), "");
}

}  // namespace
