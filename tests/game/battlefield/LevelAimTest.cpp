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
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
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
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/RotateBehaviour.h"

namespace {

// Degrees per radian: atan2 and asin return radians, while the aim limits below are compared in
// degrees.
constexpr float kRadToDeg = 57.29578f;

class LevelAimTest : public QuietGameContentTest {
protected:
    LevelAimTest() : QuietGameContentTest("sk-level-aim") {}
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

// Every weapon the player can carry hits a runner that strikes level 1's door, with the view turned
// onto the runner's body as far as the aim limits allow: runners that walked there, and runners at
// the foot of the door, closer than any walk ends.
TEST_F(LevelAimTest, EveryWeaponHitsARunnerStandingAtTheDoor) {
    using Client::Playerr::RotateBehaviour;
    using Attacker = Client::EnemyBehaviours::CastleAttackerAiBehaviour;
    constexpr double kDt = 1.0 / 60;
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += kDt) world->Frame(kDt);
    };
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(kDt);
    auto* castle = SharedLink::GetLink<Client::Game::Castle>();
    auto* player = SharedLink::GetLink<Client::Playerr::Player>();
    ASSERT_TRUE(castle && player);
    castle->health().ResetCurrent(1000000);  // the door outlasts the whole test
    auto* connector = player->sceneObject()->GetComponentInChildren<Client::PlayerWeapon::PlayerWeaponConnector>();
    Engine::SceneObject* pivot = player->sceneObject()->Find("CameraPivot");
    ASSERT_TRUE(connector && pivot);
    // Only the weapon under test fires: the carried ones are switched off.
    for (auto& child : connector->sceneObject()->children()) child->SetActive(false);
    const Engine::TemplateRef runner(Engine::Content::LoadTemplate("templates/enemies/runner.json"));
    const Engine::Vec3 door = castle->transform()->position();
    const float yawLimit = player->rotateBehaviour().constraintAngleY();
    const float restYaw = player->transform()->eulerAngles().y;

    struct Stand {
        const char* how;
        Engine::Vec3 at;
        bool walk;  // walks up from `at` until it strikes
    };
    const Stand stands[] = {{"walked from the left", door + Engine::Vec3{-5, 0, 14}, true},
                            {"walked down the road", door + Engine::Vec3{0, 0, 14}, true},
                            {"walked from the right", door + Engine::Vec3{5, 0, 14}, true},
                            {"at the foot of the door", door + Engine::Vec3{0, 0, 1.2f}, false},
                            {"at the foot, by the door's edge", door + Engine::Vec3{1.5f, 0, 1.2f}, false}};
    const char* const weapons[] = {"ice_spray_1",     "ice_splash_2",     "ice_splash_3",     "fire_gun_1",
                                   "fire_meteor_2",   "fire_meteor_3",    "earth_gun_1",      "earth_meteor_2",
                                   "earth_meteor_3",  "lightning_wave_1", "lightning_wave_2", "lightning_wave_3"};
    for (const char* name : weapons) {
        SCOPED_TRACE(name);
        Engine::SceneObject* weaponObject =
            Engine::Instantiate(Engine::TemplateRef(Engine::Content::LoadTemplate(std::string("templates/weapons/") + name + ".json")), connector->transform());
        ASSERT_NE(weaponObject, nullptr);
        auto* weapon = weaponObject->GetComponent<Client::PlayerWeapon::IPlayerWeapon>();
        ASSERT_NE(weapon, nullptr);
        weapon->canFire(true);
        for (const Stand& stand : stands) {
            SCOPED_TRACE(stand.how);
            Engine::SceneObject* copy = Engine::Instantiate(runner, stand.at, Engine::Quat::LookRotation({0, 0, -1}));
            auto* enemy = copy->GetComponent<Client::Game::Enemy>();
            auto* ai = static_cast<Attacker*>(enemy->aiBehaviour());
            for (int i = 0; i < 600 && ai->state() != Attacker::State::AttackDoor; ++i) world->Frame(kDt);
            ASSERT_EQ(ai->state(), Attacker::State::AttackDoor);
            run(1.5);  // braking and the crowd carry it on a little

            // The view onto the middle of its body, clamped to the limits a drag can reach.
            auto* collider = copy->GetComponent<Engine::Collider>();
            const Engine::Vec3 target = copy->transform()->TransformPoint(collider->center());
            const Engine::Vec3 d = (target - connector->transform()->position()).normalized();
            const float yaw = Engine::Mathf::Clamp(std::atan2(d.x, d.z) * kRadToDeg - restYaw, -yawLimit, yawLimit);
            const float pitch = Engine::Mathf::Clamp(-std::asin(d.y) * kRadToDeg, RotateBehaviour::kMinPitch, RotateBehaviour::kMaxPitch);
            player->transform()->localEulerAngles({0, restYaw + yaw, 0});
            pivot->transform()->localEulerAngles({pitch, 0, 0});
            run(0.5);  // the spray's stream catches up with the turned view

            const int before = enemy->health().current();
            Engine::Input::Get().Queue({Engine::InputEventType::PointerDown, {540, 1400}, {}});
            run(0.6);
            Engine::Input::Get().Queue({Engine::InputEventType::PointerUp, {540, 1400}, {}});
            const Engine::Ref<Engine::SceneObject> alive(copy);
            run(3);  // meteors fall, waves roll out
            // A runner the shot killed may have sunk away and gone already.
            if (alive) {
                const Engine::Vec3 p = copy->transform()->position();
                EXPECT_TRUE(enemy->health().current() < before || enemy->state() != Client::Game::Enemy::State::Default)
                    << "standing at x " << p.x << " z " << p.z - door.z << ", view pitch " << pitch << " yaw " << yaw;
                Engine::Destroy(copy);
            }
            run(4);  // cooldowns end, the spent effects go
        }
        Engine::Destroy(weaponObject);
        world->Frame(kDt);
    }
}

}  // namespace
