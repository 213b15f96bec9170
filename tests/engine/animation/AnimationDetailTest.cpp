// Poses thin out away from the player's view while clocks and events keep time: near every frame,
// far one frame in four, out of view never.
#include <gtest/gtest.h>

#include <vector>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimationWorld.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/DetailFocus.h"

using namespace Engine;

namespace {

struct DetailCase {
    const char* name;
    Vec3 where;
    int posesIn16;  // frames of 16 whose pose was written
};

class AnimationDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(AnimationDetail, PosesThinOutWithDistanceWhileEventsKeepTime) {
    AnimTest::RegisterTestTypes();
    World world;
    world.System<DetailFocus>().View({0, 0, 0}, Mat4::Perspective(60, 1, 0.3f, 1000));
    SceneObject* root = world.CreateObject("Knight");
    root->transform()->position(GetParam().where);
    SceneObject* arm = world.CreateObject("Arm", root->transform());
    auto* log = root->AddComponent<AnimTest::EventLog>();
    AnimationClip swing;
    swing.path("assets/anim/swing.json");
    swing.name("swing");
    swing.length = 1;
    swing.loop = true;
    swing.tracks = {AnimTest::MakeTrack("Arm", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 1, 0}}})};
    swing.events = {{0.105f, "OnHit"}};
    auto* player = root->AddComponent<LegacyAnimation>();
    player->AddClip(&swing);
    player->Play();

    int poses = 0;
    float last = arm->transform()->localPosition().y;
    for (int frame = 0; frame < 16; ++frame) {
        world.Frame(1.0f / 60);
        const float y = arm->transform()->localPosition().y;
        if (y != last) {
            ++poses;
            // A pose, when written, is the clock's, not a late one.
            EXPECT_NEAR(y, static_cast<float>(frame + 1) / 60, 1e-4f);
        }
        last = y;
    }
    EXPECT_EQ(poses, GetParam().posesIn16);
    ASSERT_EQ(log->calls.size(), 1u) << "the event fires on time whatever the detail";
    EXPECT_EQ(log->frames[0], 7u);  // 0.105 s is passed in the seventh frame
}

INSTANTIATE_TEST_SUITE_P(Places, AnimationDetail,
                         ::testing::Values(DetailCase{"Near", {0, 0, 10}, 16}, DetailCase{"Far", {0, 0, 40}, 4},
                                           DetailCase{"OutOfView", {0, 0, -10}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
