// Aim assist on level 1 with the real weapons: a stream or a bullet aimed a few degrees off a runner
// bends onto it while the setting is on, and only then; an enemy outside the cone draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/services/GameSettings.h"
#include "game/player/AimAssist.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"

namespace {

using namespace Engine;
using Client::GameSettings;
using Client::PlayerWeapon::AimAssist::kConeDegrees;

constexpr float kRadToDeg = 57.29578f;
constexpr double kDt = 1.0 / 60;

class AimAssistTest : public GameContentTest {
protected:
    void SetUp() override {
        Client::RegisterGameTypes();
        Log::StartCapture();
        Log::Echo(false);
        OpenGameContent("sk-aim-assist");
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(kDt);
        castle = SharedLink::GetLink<Client::Game::Castle>();
        player = SharedLink::GetLink<Client::Playerr::Player>();
        ASSERT_TRUE(castle && player && GameSettings::Current());
        castle->health().ResetCurrent(1000000);  // the door outlasts the whole test
        connector = player->sceneObject()->GetComponentInChildren<Client::PlayerWeapon::PlayerWeaponConnector>();
        pivot = player->sceneObject()->Find("CameraPivot");
        ASSERT_TRUE(connector && pivot);
        // Only the weapon under test fires: the carried ones are switched off.
        for (auto& child : connector->sceneObject()->children()) child->SetActive(false);
    }
    void TearDown() override {
        CloseGameContent();
        Log::Echo(true);
        Log::StopCapture();
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kDt) world->Frame(kDt);
    }
    // A runner standing still on the road, `out` metres out from the door, that no volley kills.
    Client::Game::Enemy* StandingRunner(float x, float out = 12) {
        const TemplateRef runner(Content::LoadTemplate("templates/enemies/runner.json"));
        SceneObject* copy = Instantiate(runner, castle->transform()->position() + Vec3{x, 0, out}, Quat::LookRotation({0, 0, -1}));
        copy->GetComponent<NavAgent>()->speed(0);
        auto* enemy = copy->GetComponent<Client::Game::Enemy>();
        enemy->health().ResetCurrent(100000);
        return enemy;
    }
    // Turns the view onto the middle of the enemy's body, then `yawOff` degrees to its side.
    void AimBeside(Client::Game::Enemy& enemy, float yawOff) {
        auto* collider = enemy.sceneObject()->GetComponent<Collider>();
        const Vec3 body = enemy.transform()->TransformPoint(collider->center());
        const Vec3 d = (body - connector->transform()->position()).normalized();
        player->transform()->localEulerAngles({0, std::atan2(d.x, d.z) * kRadToDeg + yawOff, 0});
        pivot->transform()->localEulerAngles({-std::asin(d.y) * kRadToDeg, 0, 0});
        Run(0.5);  // the spray's stream catches up with the turned view
    }
    // Holds fire for 0.6 s with the named weapon; true when the enemy lost health.
    bool Fire(const char* weaponName, Client::Game::Enemy& enemy) {
        SceneObject* weaponObject = Instantiate(
            TemplateRef(Content::LoadTemplate(std::string("templates/weapons/") + weaponName + ".json")), connector->transform());
        weaponObject->GetComponent<Client::PlayerWeapon::IPlayerWeapon>()->canFire(true);
        const int before = enemy.health().current();
        Input::Get().Queue({InputEventType::PointerDown, {540, 1400}, {}});
        Run(0.6);
        Input::Get().Queue({InputEventType::PointerUp, {540, 1400}, {}});
        Run(2);  // the bullets land
        Destroy(weaponObject);
        world->Frame(kDt);
        return enemy.health().current() < before;
    }

    Client::Game::Castle* castle = nullptr;
    Client::Playerr::Player* player = nullptr;
    Client::PlayerWeapon::PlayerWeaponConnector* connector = nullptr;
    SceneObject* pivot = nullptr;
};

TEST_F(AimAssistTest, AShotAFewDegreesOffARunnerHitsItOnlyWithAssistOnAndOnlyInsideTheCone) {
    ASSERT_EQ(kConeDegrees, 8.0f);
    struct Case {
        float yawOff;
        bool assist;
        bool hits;
    };
    // 3 degrees at this range puts the aiming line about 0.3 m clear of the runner's side.
    const Case cases[] = {{3, true, true}, {-3, true, true}, {3, false, false}, {12, true, false}, {0, false, true}};
    for (const char* weapon : {"ice_spray_1", "fire_gun_1"}) {
        SCOPED_TRACE(weapon);
        for (const Case& c : cases) {
            SCOPED_TRACE("yaw off " + std::to_string(c.yawOff) + (c.assist ? " assist on" : " assist off"));
            GameSettings::Current()->value(GameSettings::Key::AimAssist, c.assist ? 1 : 0);
            auto* runner = StandingRunner(0);
            AimBeside(*runner, c.yawOff);
            EXPECT_EQ(Fire(weapon, *runner), c.hits);
            Destroy(runner->sceneObject());
            Run(1);  // the spent effects go
        }
    }
}

TEST_F(AimAssistTest, TheShotGoesToTheSeenRunnerNearestTheAim) {
    // Two runners 1.2 m apart, 13 m from the view, both inside the cone of an aim 2.2 degrees right of the left one,
    // which the straight line passes clear of.
    auto* left = StandingRunner(-0.6f);
    auto* right = StandingRunner(0.6f);
    const int rightBefore = right->health().current();
    AimBeside(*left, 2.2f);
    EXPECT_TRUE(Fire("ice_spray_1", *left));
    EXPECT_EQ(right->health().current(), rightBefore);

    // A small wall half-way to the left one hides it: the stream goes to the right one instead.
    const Vec3 eye = connector->transform()->position();
    const Vec3 body = left->transform()->TransformPoint(left->sceneObject()->GetComponent<Collider>()->center());
    SceneObject* wall = world->CreateObject("Wall");
    wall->transform()->position(eye + (body - eye) * 0.5f);
    wall->transform()->rotation(Quat::LookRotation(body - eye, Vec3::up()));
    wall->AddComponent<BoxCollider>()->size({0.4f, 0.4f, 0.2f});
    AimBeside(*left, 2.2f);
    EXPECT_TRUE(Fire("ice_spray_1", *right));
    EXPECT_FALSE(Fire("ice_spray_1", *left));
}

// An attacker at the foot of the door, where attackers strike from, stands below a view tilted 45
// degrees down at the door: the aim passes over its head, close to its body though far from its
// middle, and the stream bends onto it.
TEST_F(AimAssistTest, TheStreamLookingDownAtTheDoorReachesARunnerStrikingIt) {
    struct Case {
        float pitch;
        bool assist;
        bool hits;
    };
    const Case cases[] = {{45, true, true}, {45, false, false}, {30, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.assist ? " assist on" : " assist off"));
        GameSettings::Current()->value(GameSettings::Key::AimAssist, c.assist ? 1 : 0);
        auto* runner = StandingRunner(0.5f, 3.5f);
        player->transform()->localEulerAngles({0, 0, 0});
        pivot->transform()->localEulerAngles({c.pitch, 0, 0});
        Run(0.5);
        EXPECT_EQ(Fire("ice_spray_1", *runner), c.hits);
        Destroy(runner->sceneObject());
        Run(1);
    }
}

// The stream's particles bend with the rays: while the spray fires a few degrees off a runner, the
// stream points at the runner's body with the assist on, and along the view with it off.
TEST_F(AimAssistTest, TheStreamsParticlesBendOntoTheRunnerTheRaysGoTo) {
    for (bool assist : {true, false}) {
        SCOPED_TRACE(assist ? "assist on" : "assist off");
        GameSettings::Current()->value(GameSettings::Key::AimAssist, assist ? 1 : 0);
        auto* runner = StandingRunner(0);
        AimBeside(*runner, 4);
        SceneObject* weapon = Instantiate(TemplateRef(Content::LoadTemplate("templates/weapons/ice_spray_1.json")), connector->transform());
        weapon->GetComponent<Client::PlayerWeapon::IPlayerWeapon>()->canFire(true);
        Input::Get().Queue({InputEventType::PointerDown, {540, 1400}, {}});
        Run(0.3);
        const Transform* stream = weapon->Find("Stream")->transform();
        const Vec3 body = runner->transform()->TransformPoint(runner->sceneObject()->GetComponent<Collider>()->center());
        const float offRunner = std::acos(std::clamp(Dot(stream->forward(), (body - stream->position()).normalized()), -1.0f, 1.0f)) * kRadToDeg;
        const float offView = std::acos(std::clamp(Dot(stream->forward(), connector->transform()->forward()), -1.0f, 1.0f)) * kRadToDeg;
        if (assist) EXPECT_LT(offRunner, 1.5f);
        else EXPECT_LT(offView, 0.5f);
        Input::Get().Queue({InputEventType::PointerUp, {540, 1400}, {}});
        Run(0.1);
        Destroy(weapon);
        Destroy(runner->sceneObject());
        Run(1);
    }
}

}  // namespace
