/*
 * Loads the real battlefield templates and checks that the pieces work together in a running
 * world. The fixture places the castle, ground, obstacles and effects beside a main camera and
 * runs one frame. Its tests then fetch the castle and the effects service through SharedLink, or
 * objects by path through the world, and step further frames where a result needs time to show.
 * The last test stands apart from the fixture: it builds castles from inline text and expects a
 * ContentError.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "game/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Camera.h"
#include "framework/SharedLink.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/battlefield/Castle.h"
#include "game/services/FxService.h"

using namespace Engine;
using Client::Game::Castle;
using Client::Game::FxService;

namespace {

constexpr float kDt = 1.0f / 60;

// The authored battlefield pieces, placed as a level scene places them, with a main camera.
class BattlefieldContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root and the types have to be in place before the build, because the text names
        // templates by path and components by type.
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        Client::RegisterGameTypes();
        Log::StartCapture();
        for (auto& r : Content::BuildFromText(R"({"objects": [
              {"name": "Camera", "position": [0, 5, -1], "components": [{"type": "Camera", "isMain": true}]},
              {"instance": "templates/battlefield/castle.json"},
              {"instance": "templates/battlefield/ground.json"},
              {"instance": "templates/battlefield/rock.json", "name": "Rock", "position": [6, 0, 20]},
              {"instance": "templates/battlefield/barricade.json", "name": "Barricade", "position": [-5, 0, 14]},
              {"instance": "templates/battlefield/pillar.json", "name": "Pillar", "position": [9, 0, 30]},
              {"instance": "templates/battlefield/effects.json"}]})",
                                              "scenes/battlefield.scene.json"))
            world.Attach(std::move(r));
        world.Frame(kDt);
    }
    void TearDown() override { Log::StopCapture(); }

    // As a member, the world is destroyed after TearDown, so the log capture has already stopped
    // by then.
    World world;
};

TEST_F(BattlefieldContentTest, TheCastleIsPublishedAndABlowShakesTheMainCamera) {
    Castle* castle = SharedLink::GetLink<Castle>();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->health().current(), castle->health().max());
    Transform* camera = world.Find("Camera")->transform();
    castle->TakeDamage(10);
    world.Frame(kDt);
    world.Frame(kDt);
    // The camera is placed without a rotation, so a turn away from identity here comes from the
    // blow.
    EXPECT_GT(Angle(camera->localRotation(), Quat::identity()), 0.01f);
    EXPECT_EQ(castle->health().current(), castle->health().max() - 10);
}

TEST_F(BattlefieldContentTest, EveryPieceIsVisibleAndSolid) {
    // Rock, Barricade and Pillar are names given in SetUp's scene text; Castle and Ground have to
    // be the names in their own templates.
    for (const char* path : {"Castle", "Ground", "Rock", "Barricade", "Pillar"}) {
        SceneObject* o = world.Find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_NE(o->GetComponentInChildren<MeshRenderer>(), nullptr) << path;
        EXPECT_NE(o->GetComponentInChildren<MeshRenderer>()->mesh(), nullptr) << path;
        EXPECT_NE(o->GetComponentInChildren<Collider>(), nullptr) << path;
    }
    EXPECT_NE(world.Find("Castle/Door"), nullptr);
}

TEST_F(BattlefieldContentTest, TheImpactEffectsOfTheElementsAndTheShattersPlay) {
    FxService* fx = SharedLink::GetLink<FxService>();
    ASSERT_NE(fx, nullptr);
    for (const char* name : {"ice-impact", "fire-impact", "earth-impact", "lightning-impact"}) {
        fx->PlayWorld(name, {1, 1, 10});
        // Each effect is a child of FxService with the same name as the effect, and it must be
        // emitting at once, before another frame runs.
        EXPECT_TRUE(world.Find(std::string("FxService/") + name)->GetComponent<ParticleEffect>()->isEmitting()) << name;
    }
    EXPECT_FALSE(Log::Contains("notFoundFx", LogLevel::Warning));
    fx->PlayIceShatterFx({0, 0, 12}, nullptr);
    fx->PlayFireShatterFx({2, 0, 12}, nullptr);
    world.Frame(kDt);
    // The shatters are looked up as roots, not under FxService. Ice has its particles on the root,
    // fire on the child Flames.
    EXPECT_GT(world.Find("IceShatter")->GetComponent<ParticleEffect>()->particleCount(), 0);
    EXPECT_GT(world.Find("FireShatter/Flames")->GetComponent<ParticleEffect>()->particleCount(), 0);
}

// The health bar divides by the castle's maximum health: a castle without it never loads.
TEST(CastleContentTest, ACastleWithoutPositiveMaximumHealthIsRefused) {
    Client::RegisterBattlefieldTypes();
    // Neither text gives _health; the second shows that another field does not make up for it.
    const char* castles[] = {
        R"({"type": "Castle"})",
        R"({"type": "Castle", "_sizeX": 4})",
    };
    for (const char* castle : castles) {
        std::string text = std::string(R"({"objects": [{"name": "Castle", "components": [)") + castle + "]}]}";
        try {
            Content::BuildFromText(text, "scenes/castle.scene.json");
            // Reached only when the build did not throw, so a castle that loads fails the test.
            ADD_FAILURE() << "loaded " << castle;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("_health"), std::string::npos) << e.what();
            // The castle is the first component of the first object, which gives this path; the
            // message must lead an author to the place.
            EXPECT_NE(std::string(e.what()).find("/objects/0/components/0"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
