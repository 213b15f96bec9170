// Every level's door can be defended: wherever an enemy of that level stands to strike, the player
// can turn the view onto it inside the aim limits, and the aiming ray meets that enemy before the
// ground or the castle's own walls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/flow/ServicesInit.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/RotateBehaviour.h"

namespace {

// Degrees per radian: atan2 and asin return radians, while the aim limits below are compared in
// degrees.
constexpr float kRadToDeg = 57.29578f;

class LevelAimTest : public GameContentTest {
protected:
    void SetUp() override {
        Client::RegisterGameTypes();
        Engine::Log::StartCapture();
        Engine::Log::Echo(false);
        OpenGameContent("sk-level-aim");
    }
    // Undoes the setup in reverse order, so the content closes while the log is still captured and
    // silent.
    void TearDown() override {
        CloseGameContent();
        Engine::Log::Echo(true);
        Engine::Log::StopCapture();
    }
};

TEST_F(LevelAimTest, EveryAttackPointOfEveryLevelIsInReachOfTheAimingRay) {
    using Client::Playerr::RotateBehaviour;
    auto* config = Engine::Content::LoadAsset<Client::LevelLoopSystem::LevelLoopSystemConfig>("assets/levels.json");
    for (const auto& level : config->levelsName()) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(world->LoadScene(level));
        world->Frame(1.0 / 60);
        auto* castle = SharedLink::GetLink<Client::Game::Castle>();
        auto* player = SharedLink::GetLink<Client::Playerr::Player>();
        ASSERT_TRUE(castle && player);
        auto* connector = player->sceneObject()->GetComponentInChildren<Client::PlayerWeapon::PlayerWeaponConnector>();
        ASSERT_NE(connector, nullptr);
        // The ray starts at the weapon connector, while the resting yaw comes from the player's
        // own transform.
        const Engine::Vec3 eye = connector->transform()->position();
        const float yawLimit = player->rotateBehaviour().constraintAngleY();
        const float restYaw = player->transform()->eulerAngles().y;

        // The enemy templates this level sends.
        std::set<std::string> paths;
        // The set drops repeated paths and the vector keeps the first-seen order, so a template
        // used by several waves is swept once per level.
        std::vector<Engine::TemplateRef> templates;
        for (auto& root : world->roots())
            if (auto* point = root->GetComponent<Client::Game::EnemyWavePoint>())
                for (const auto& wave : point->waves())
                    if (wave.template_ && paths.insert(wave.template_.path()).second) templates.push_back(wave.template_);
        // Without templates the loops below would pass without checking anything.
        ASSERT_FALSE(templates.empty());

        const Engine::Vec3 door = castle->transform()->position();
        for (const auto& t : templates) {
            SCOPED_TRACE(t.path());
            // Attackers stop once their path to a point across the door is shorter than their attack
            // distance (braking carries them a little closer), and the crowd pushes the outer ones up
            // to a metre past the door's ends.
            auto* probe = Engine::Instantiate(t, door, Engine::Quat::identity());
            auto* enemy = probe->GetComponent<Client::Game::Enemy>();
            const float reach = enemy->attackDistance();
            // The probe only supplies the attack distance. It is removed, and a frame run, before
            // the first copy is placed, so that it cannot stand in the way of a ray.
            Engine::Destroy(probe);
            world->Frame(1.0 / 60);
            // A castle 6 wide gives half = 4, so x runs from -4 to 4 in 17 positions.
            const float half = castle->sizeX() / 2 + 1;
            for (float dz : {reach * 0.85f, reach}) {
                // The small margin keeps the far end in the sweep when rounding leaves x just
                // above half.
                for (float x = -half; x <= half + 1e-3f; x += 0.5f) {
                    Engine::Vec3 at{door.x + x, 0, door.z + dz};
                    auto* copy = Engine::Instantiate(t, at, Engine::Quat::identity());
                    auto* collider = copy->GetComponent<Engine::Collider>();
                    ASSERT_NE(collider, nullptr);
                    // The aim goes to the collider's centre in world space, not to the copy's
                    // origin at ground height.
                    Engine::Vec3 target = copy->transform()->TransformPoint(collider->center());
                    Engine::Vec3 d = (target - eye).normalized();
                    // Yaw is zero along +Z and grows towards +X: a direction with equal x and z
                    // gives 45 degrees, which is 15 from a resting yaw of 30.
                    float yaw = std::atan2(d.x, d.z) * kRadToDeg - restYaw;
                    // The sign is flipped so that looking down is positive: d.y = -0.5 gives a
                    // pitch of 30 degrees.
                    float pitch = -std::asin(d.y) * kRadToDeg;
                    EXPECT_LE(std::fabs(yaw), yawLimit) << "x " << x << " dz " << dz;
                    EXPECT_GE(pitch, RotateBehaviour::kMinPitch);
                    EXPECT_LE(pitch, RotateBehaviour::kMaxPitch) << "x " << x << " dz " << dz;
                    Engine::RaycastHit hit;
                    // Must be an ASSERT, because the next check reads the name through
                    // hit.collider even when nothing else is wrong.
                    ASSERT_TRUE(connector->EnemyRaycast(eye, d, hit, 100));
                    EXPECT_EQ(hit.collider, collider) << "x " << x << " dz " << dz << " hit " << hit.collider->sceneObject()->name();
                    // Neighbouring positions are half a unit apart, so each copy is removed and a
                    // frame run before the next one; otherwise the old copy could catch the next
                    // ray.
                    Engine::Destroy(copy);
                    world->Frame(1.0 / 60);
                }
            }
        }
    }
}

}  // namespace
