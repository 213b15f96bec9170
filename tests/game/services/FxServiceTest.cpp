/*
 * Checks that an effect service plays its own child effects by name and makes short-lived shatter
 * copies from templates. The fixture writes two templates to a temporary folder, makes it the
 * content root, then builds a scene with the service and an enemy mesh while the log is captured.
 * Tests call the service and read back positions, emission and warnings, or step the world by
 * fixed frames until the copies are gone. The content root, the log and the template cache are
 * shared by the whole process, so each test sets them up and clears up after itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/services/FxService.h"

using namespace Engine;
using Client::Game::FxService;

namespace {

constexpr float kDt = 1.0f / 60;

// A service with two named effects and shatter templates of its own content folder.
class FxServiceTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side from writing to, or deleting, each
    // other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-fxservice-" + std::to_string(::getpid()));

    void SetUp() override {
        // Types are registered before any scene text is built, because the text names its
        // components by type.
        RegisterFxTypes();
        Client::RegisterBattlefieldTypes();
        // Removes what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "templates");
        // One burst of five particles and no steady rate. The shape asks for a skinned mesh but
        // names none, so a renderer found there later was put there by the service.
        const char* effect = R"({"type": "ParticleEffect", "looping": false, "duration": 1, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 5}], "shape": {"type": "SkinnedMeshRenderer"}})";
        // Ice carries the effect on its root and on one child, while fire has a bare root and the
        // effect on two children, so the two shatters must hand out the mesh differently. Each
        // temporary stream closes at the end of its statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir / "templates/ice.json")
            << R"({"objects": [{"name": "Ice", "components": [)" << effect
            << R"(], "children": [{"name": "Shards", "components": [)" << effect << "]}]}]}";
        std::ofstream(dir / "templates/fire.json")
            << R"({"objects": [{"name": "Fire", "children": [{"name": "A", "components": [)" << effect
            << R"(]}, {"name": "B", "components": [)" << effect << "]}]}]}";
        Content::SetRoot(dir);
        // Warnings are kept for the tests to search, and echo is off so that the expected ones do
        // not clutter the output.
        Log::StartCapture();
        Log::Echo(false);

        // The effects do not play on creation, so any emission comes from a call to the service.
        // The z of 7 on "hit" lets a test see whether a call keeps or replaces the depth.
        auto roots = Content::BuildFromText(R"({"objects": [
          {"name": "FxService", "components": [{"type": "FxService",
             "_iceShatterFx": {"template": "templates/ice.json"}, "_fireShatterFx": {"template": "templates/fire.json"}}],
           "children": [
             {"name": "hit", "position": [0, 0, 7], "components": [{"type": "ParticleEffect", "playOnCreation": false}]},
             {"name": "splash", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]},
          {"name": "Enemy", "components": [{"type": "SkinnedMeshRenderer", "mesh": {"shape": "Box"}}]}]})",
                                                 "scenes/fx.scene.json");
        // The world takes ownership of the roots, and the pointers looked up next are valid as
        // long as it keeps them.
        for (auto& r : roots) world.Attach(std::move(r));
        service = world.Find("FxService")->GetComponent<FxService>();
        hit = world.Find("FxService/hit");
        mesh = world.Find("Enemy")->GetComponent<SkinnedMeshRenderer>();
    }
    void TearDown() override {
        Log::Echo(true);
        Log::StopCapture();
        // Cached templates must not outlive the folder they were read from.
        Content::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }
    ParticleEffect* Effect(SceneObject* o) { return o->GetComponent<ParticleEffect>(); }
    // Looks only at the top level of the world, which is where the shatter copies are placed.
    int CopiesNamed(const std::string& name) const {
        int n = 0;
        for (auto& r : world.roots()) n += r->name() == name;
        return n;
    }

    World world;
    FxService* service = nullptr;
    SceneObject* hit = nullptr;
    SkinnedMeshRenderer* mesh = nullptr;
};

TEST_F(FxServiceTest, PlayWorldMovesTheNamedEffectAndPlaysIt) {
    ASSERT_FALSE(Effect(hit)->isEmitting());
    service->PlayWorld("hit", {1, 2, 3});
    EXPECT_EQ(hit->transform()->position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(Effect(hit)->isEmitting());
    EXPECT_FALSE(Effect(world.Find("FxService/splash"))->isEmitting());
}

TEST_F(FxServiceTest, TwoRequestsForOneNameLeaveTheSingleEffectAtTheSecondPoint) {
    service->PlayWorld("hit", {1, 0, 0});
    service->PlayWorld("hit", {5, 0, 0});
    EXPECT_EQ(hit->transform()->position(), (Vec3{5, 0, 0}));
    // Still the two children from the scene: the second request moved the one effect and made no
    // copy.
    EXPECT_EQ(service->sceneObject()->childCount(), 2);
}

TEST_F(FxServiceTest, AnUnknownNameIsLoggedAndAnEmptyOneIsIgnored) {
    service->PlayWorld("", {1, 2, 3});
    EXPECT_FALSE(Log::Contains("FxService.Play(", LogLevel::Warning));
    EXPECT_FALSE(Effect(hit)->isEmitting());

    service->PlayWorld("smoke", {1, 2, 3});
    EXPECT_TRUE(Log::Contains("FxService.Play(notFoundFx=smoke)", LogLevel::Warning));
}

TEST_F(FxServiceTest, PlayTakesOnlyXAndYAndLogsEvenAnEmptyName) {
    service->Play("hit", {4, 5, 6});
    // The x and y come from the call, the 7 is the depth from the scene, and the 6 is dropped.
    // PlayWorld, in contrast, sets all three.
    EXPECT_EQ(hit->transform()->position(), (Vec3{4, 5, 7}));
    EXPECT_TRUE(Effect(hit)->isEmitting());
    service->Play("", {0, 0, 0});
    EXPECT_TRUE(Log::Contains("FxService.Play(notFoundFx=)", LogLevel::Warning));
}

TEST_F(FxServiceTest, AnIceShatterEmitsFromTheMeshOnRootAndFirstChildAndGoesAfterTenSeconds) {
    service->PlayIceShatterFx({0, 0, 4}, mesh);
    SceneObject* copy = world.Find("Ice");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), (Vec3{0, 0, 4}));
    EXPECT_TRUE(Effect(copy)->isPlaying());
    EXPECT_EQ(Effect(copy)->shape().skinnedMeshRenderer.get(), mesh);
    EXPECT_EQ(Effect(copy->GetChild(0))->shape().skinnedMeshRenderer.get(), mesh);

    // After 594 frames, 9.9 s, the copy must still be there; twelve more make 10.1 s and it must
    // be gone. The tenth of a second on either side absorbs frame rounding.
    for (int i = 0; i < 9.9f * 60; ++i) world.Frame(kDt);
    EXPECT_EQ(CopiesNamed("Ice"), 1);
    for (int i = 0; i < 12; ++i) world.Frame(kDt);
    EXPECT_EQ(CopiesNamed("Ice"), 0);
}

TEST_F(FxServiceTest, AFireShatterEmitsFromEveryChildAndAMeshlessOneStillComesAndGoes) {
    service->PlayFireShatterFx({0, 0, 0}, mesh);
    SceneObject* copy = world.Find("Fire");
    ASSERT_NE(copy, nullptr);
    for (auto& child : copy->children()) EXPECT_EQ(Effect(child.get())->shape().skinnedMeshRenderer.get(), mesh);

    // Without a mesh the copies are still created and still expire. No frame has run since the
    // first call, so both fire copies are counted.
    service->PlayFireShatterFx({1, 0, 0}, nullptr);
    service->PlayIceShatterFx({2, 0, 0}, nullptr);
    EXPECT_EQ(CopiesNamed("Fire"), 2);
    for (int i = 0; i < 10.2f * 60; ++i) world.Frame(kDt);
    EXPECT_EQ(CopiesNamed("Fire"), 0);
    EXPECT_EQ(CopiesNamed("Ice"), 0);
}

}  // namespace
