// The legacy clip player: plays a clip by name, stops at the end of a clip that does not loop.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Puts two one-second clips on one player: "rise", which moves the object up by 2 and ends, and
// "spin", which turns it by 180 degrees and loops. They drive different properties, so a test can
// tell from the transform which clip ran.
class LegacyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimTest::RegisterTestTypes();
        obj = world.CreateObject("Flash");
        for (auto* c : {&rise, &spin}) c->length = 1;
        rise.path("assets/fx/rise.json");
        rise.name("rise");
        rise.tracks = {AnimTest::MakeTrack("", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 2, 0}}})};
        spin.path("assets/fx/spin.json");
        spin.name("spin");
        spin.loop = true;
        spin.tracks = {AnimTest::MakeTrack("", ClipProperty::LocalRotation, {{0, {0, 0, 0}}, {1, {0, 180, 0}}})};
        player = obj->AddComponent<LegacyAnimation>();
        player->AddClip(&rise);
        player->AddClip(&spin);
    }
    World world;
    AnimationClip rise, spin;
    SceneObject* obj = nullptr;
    LegacyAnimation* player = nullptr;
};

TEST_F(LegacyAnimationTest, PlaysNothingUntilAskedThenTheFirstClip) {
    world.Frame(0.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(obj->transform()->localPosition(), Vec3());
    ASSERT_TRUE(player->Play());
    world.Frame(0.5f);
    // Play without a name takes the clip added first. Half a second of rise gives y = 1.
    EXPECT_EQ(player->clip(), &rise);
    EXPECT_NEAR(obj->transform()->localPosition().y, 1.0f, 1e-5f);
}

TEST_F(LegacyAnimationTest, ClipThatDoesNotLoopStopsAtItsEndAndKeepsItsLastValues) {
    player->Play("rise");
    world.Frame(0.6f);
    EXPECT_TRUE(player->isPlaying());
    world.Frame(0.6f);
    EXPECT_FALSE(player->isPlaying());
    // The second frame goes on to 1.2 s, past the end. The last key's value is still applied, so y
    // is 2 and not the 1.2 of the frame before.
    EXPECT_NEAR(obj->transform()->localPosition().y, 2.0f, 1e-6f);
}

TEST_F(LegacyAnimationTest, LoopingClipPlaysUntilStopped) {
    // A clip can be asked for by its path as well as by its name.
    ASSERT_TRUE(player->Play("assets/fx/spin.json"));
    for (int i = 0; i < 5; ++i) world.Frame(0.25f);  // 1.25 s: a quarter into the second pass
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(obj->transform()->localEulerAngles().y, 45.0f, 1e-3f);
    player->Stop();
    world.Frame(0.25f);
    EXPECT_FALSE(player->isPlaying());
    // Stop leaves the object as it was posed; it neither turns on nor goes back to the start.
    EXPECT_NEAR(obj->transform()->localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(LegacyAnimationTest, PlayingAnotherClipRestartsFromItsStart) {
    player->Play("spin");
    world.Frame(0.5f);
    player->Play("rise");
    world.Frame(0.25f);
    EXPECT_EQ(player->clip(), &rise);
    // 0.25 s into rise gives y = 0.5. Keeping spin's time of 0.5 s would have given 1.5.
    EXPECT_NEAR(obj->transform()->localPosition().y, 0.5f, 1e-5f);
}

TEST_F(LegacyAnimationTest, UnknownClipWarnsAndKeepsTheCurrentOne) {
    player->Play("spin");
    Log::StartCapture();
    Log::Echo(false);
    // A failed Play returns false and must not disturb the running clip, which is why spin is
    // started first.
    EXPECT_FALSE(player->Play("fall"));
    Log::Echo(true);
    EXPECT_TRUE(Log::Contains("\"fall\"", LogLevel::Warning));
    Log::StopCapture();
    EXPECT_EQ(player->clip(), &spin);
    EXPECT_TRUE(player->isPlaying());
}

}  // namespace
