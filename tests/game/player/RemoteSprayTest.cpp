// The remote weapon and the spray on a bare weapon rig (an injector root and a connector), against
// a ground box and a target box, with real physics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedObject.h"
#include "game/damage/DamageTypes.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/damage/SplashDamageArea.h"
#include "game/player/PlayerTypes.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"
#include "game/player/WeaponShotEvent.h"

using namespace Engine;
using Client::PlayerWeapon::RemoteWeapon;
using Client::PlayerWeapon::SprayWeapon;
using Client::PlayerWeapon::WeaponShotEvent;
using Client::Weapon::SplashDamageArea;

namespace {

// Exact in binary, so that accumulated frame times hit the durations on the dot.
constexpr float kDt = 1.0f / 64;
// The masks in the JSON below name the layer by its string, so this index and the "Enemy" name set
// in SetUp belong together.
constexpr int kEnemyLayer = 8;

using PlayerTesting::DamageReceiver;

// Listener for the rig's shot event. It ignores the event's contents, so a test can compare how
// often a shot was announced with whether an effect appeared.
struct ShotCounter {
    int count = 0;
    void OnShot(WeaponShotEvent&, Tamsel::CustomEvent::EventOptions&) { ++count; }
};

// Each test gets a new world holding a ground box, an enemy box 10 units ahead and a rig at eye
// height with a connector but no weapon. A test mounts a weapon through Remote, or through Spray
// in the derived fixture, steers it with Aim and Hold, and lets Frames run the world. Weapons are
// built from JSON, so mask names and component references are resolved as part of the test.
class WeaponRigTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side from deleting each other's
    // templates.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-remote-" + std::to_string(::getpid()));

    // The order matters: component types and the layer name must be known before JSON that
    // mentions them is built, and the content root must be set before a weapon refers to its
    // splash template.
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterFxTypes();
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterDamageTypes();
        Client::RegisterPlayerTypes();
        Layers::Set(kEnemyLayer, "Enemy");
        Random::Seed(11);
        Log::StartCapture();
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/splash.json") << R"({"objects": [{"name": "Splash", "components": [
            {"type": "SplashDamageArea", "_layerMask": ["Enemy"], "_radius": 1}]}]})";
        Content::SetRoot(dir);

        ground = world.CreateObject("Ground");
        // One unit thick and centred half a unit down, which puts the top face at y = 0, the
        // height the ground hits are compared with.
        ground->AddComponent<BoxCollider>()->size({200, 1, 200});
        ground->GetComponent<BoxCollider>()->center({0, -0.5f, 0});

        enemy = world.CreateObject("Enemy");
        enemy->layer(kEnemyLayer);
        // With the 1 x 2 x 1 box the enemy spans y 0 to 2 and z 9.5 to 10.5. A level ray from the
        // rig at height 1.5 therefore meets its near face at z = 9.5.
        enemy->transform()->position({0, 1, 10});
        enemy->AddComponent<BoxCollider>()->size({1, 2, 1});
        receiver = enemy->AddComponent<DamageReceiver>();

        // The connector has no offset of its own, so it sits at the rig's height of 1.5. Default
        // is its ground and projectile mask and Enemy its enemy mask, which lets the two boxes be
        // told apart by layer.
        auto roots = Content::BuildFromText(R"({"objects": [{"id": "root", "name": "Rig", "position": [0, 1.5, 0],
            "components": [{"type": "SharedObject"}], "children": [{"id": "connector", "name": "Connector", "components": [
              {"type": "PlayerWeaponConnector", "_projectilePointMask": ["Default"],
               "_rootSharedObject": {"ref": "root", "component": "SharedObject"},
               "_enemyMask": ["Enemy"], "_groundMask": ["Default"]}]}]}]})",
                                            "templates/rig.json");
        rig = world.Attach(std::move(roots.at(0)));
        connector = rig->Find("Connector")->transform();
        // The counter subscribes on the root's SharedObject, the same one the connector refers to
        // as _rootSharedObject.
        rig->GetComponent<SharedObject>()->GetInternalEvent<WeaponShotEvent>().Add(
            Tamsel::CustomEvent::OrderableEvent<WeaponShotEvent>::Action::Make(&shots, &ShotCounter::OnShot), 100);
    }
    // Input is one object shared by the whole process, so a pointer left down by a test is let go
    // here. The template cache is cleared before the folder goes, because the next test uses the
    // same template paths.
    void TearDown() override {
        Input::Get().Queue({InputEventType::PointerUp, {}, {}});
        Log::StopCapture();
        Content::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }

    // Builds one weapon object from JSON and mounts it under the connector, so it follows Aim. The
    // extra fields are pasted straight after the type and must begin with a comma. A second call
    // does not remove the first weapon; it just points weaponObject at the new one.
    template <class T>
    T* Weapon(const std::string& type, const std::string& fields, const std::string& children = "[]") {
        auto roots = Content::BuildFromText(R"({"objects": [{"id": "w", "name": "Weapon", "components": [{"type": "SharedObject"},
            {"type": ")" + type + "\"" + fields + R"(}], "children": )" + children + "}]}",
                                            "templates/weapon.json");
        weaponObject = world.Attach(std::move(roots.at(0)), connector);
        return weaponObject->GetComponent<T>();
    }
    // A remote weapon with 17 damage and a 0.5 s cooldown, which is 32 frames of 1/64 s. The ray
    // mask is that of the fallback ray; further fields go last and again need a leading comma.
    RemoteWeapon* Remote(const std::string& fields = "", const std::string& trigger = "MousePress",
                         const std::string& rayMask = R"(["Default"])") {
        return Weapon<RemoteWeapon>("RemoteWeapon", R"(, "_projectile": {"template": "templates/splash.json"}, "_damage": 17,
            "_cooldownDuration": 0.5, "_fireTrigger": ")" + trigger + R"(", "_rayMask": )" + rayMask + fields);
    }
    // Finds the splash effects among the root objects. Those already marked for destruction are
    // skipped, as they may still be listed until the world removes them.
    std::vector<SceneObject*> Effects() const {
        std::vector<SceneObject*> out;
        for (auto& r : world.roots())
            if (r->GetComponent<SplashDamageArea>() && !r->destroyRequested()) out.push_back(r.get());
        return out;
    }
    // Hold and Release just queue an event. A frame has to run afterwards before a weapon can
    // react to it.
    void Hold() { Input::Get().Queue({InputEventType::PointerDown, {10, 10}, {}}); }
    void Release() { Input::Get().Queue({InputEventType::PointerUp, {10, 10}, {}}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // Positive pitch looks down and positive yaw turns right, towards +x.
    void Aim(float pitch, float yaw) { connector->localRotation(Quat::Euler(pitch, yaw, 0)); }

    World world;
    SceneObject* ground = nullptr;
    SceneObject* enemy = nullptr;
    DamageReceiver* receiver = nullptr;
    SceneObject* rig = nullptr;
    Transform* connector = nullptr;
    SceneObject* weaponObject = nullptr;
    ShotCounter shots;
    // Stands for the element that owns the weapon. The tests compare its address to see that the
    // damage source is passed through.
    Object element;
};

// ---- remote weapon

TEST_F(WeaponRigTest, TheTargetIsTheGroundBelowAnAimedEnemyElseTheFallbackRay) {
    // Boxes are moved and switched between the calls without running a frame, so each query must
    // see the current transforms.
    RemoteWeapon* remote = Remote();
    Vec3 point;
    ASSERT_TRUE(remote->FindTargetPoint(point));
    EXPECT_NEAR(point.x, 0, 1e-3f);
    EXPECT_NEAR(point.y, 0, 1e-3f) << "on the ground, not on the enemy";
    EXPECT_NEAR(point.z, 9.5f, 1e-3f) << "below where the ray met it";

    // No ground within 50 below the enemy: the fallback ray decides and misses it (not in its mask).
    ground->transform()->position({0, -60, 0});
    // Raising the enemy to y = 1.5 keeps it in the path of the level ray, so the first step still
    // finds an enemy and the search for ground below it is what fails.
    enemy->transform()->position({0, 1.5f, 10});
    EXPECT_FALSE(remote->FindTargetPoint(point));
    // With the enemy's layer in the fallback mask it hits the enemy itself.
    RemoteWeapon* wide = Remote("", "MousePress", R"(["Default", "Enemy"])");
    ASSERT_TRUE(wide->FindTargetPoint(point));
    EXPECT_NEAR(point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(point.y, 1.5f, 1e-3f);

    // Ground straight ahead with no enemy: the fallback ray's hit.
    ground->transform()->position({0, 0, 0});
    enemy->SetActive(false);
    Aim(30, 0);
    ASSERT_TRUE(remote->FindTargetPoint(point));
    EXPECT_NEAR(point.y, 0, 1e-3f);
    // From 1.5 up and 30 degrees down, the ray reaches the ground 1.5 / 0.577 = 2.60 units ahead.
    EXPECT_NEAR(point.z, 1.5f / std::tan(30 * 3.14159265f / 180), 1e-2f);
}

// Follows one shot through: the held pointer fires in the first frame, the effect receives the
// weapon's damage and source, and the shot event goes out once.
TEST_F(WeaponRigTest, AShotCreatesTheEffectWithDamageAndSourceAndSendsTheShotMessage) {
    RemoteWeapon* remote = Remote();
    remote->source(&element);
    remote->canFire(true);
    Hold();
    world.Frame(kDt);
    auto effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->transform()->position().z, 9.5f, 1e-3f);
    EXPECT_EQ(effects[0]->GetComponent<SplashDamageArea>()->value(), 17);
    EXPECT_EQ(effects[0]->GetComponent<SplashDamageArea>()->source(), &element);
    EXPECT_EQ(shots.count, 1);
    EXPECT_TRUE(remote->isCooldown());
    // The effect stands at (0, 0, 9.5), on the lower front edge of the enemy's box and so within
    // its radius of 1. The hit is checked after a further frame.
    world.Frame(kDt);
    EXPECT_EQ(receiver->hits, 1) << "the splash on the ground below reaches the enemy";
    EXPECT_EQ(receiver->lastSource, &element);
}

// Pins the exact rhythm of automatic fire. It relies on 1/64 s adding up without rounding error;
// with another step the cooldown could end a frame earlier or later.
TEST_F(WeaponRigTest, HeldWithMousePressItFiresAgainOneFrameAfterEachCooldown) {
    RemoteWeapon* remote = Remote();
    remote->canFire(true);
    Hold();
    std::vector<int> shotFrames;
    std::vector<float> normalized;
    bool cooldownEndedBeforeNextShot = false;
    // 80 frames leave ample room for the second shot, due at frame 33.
    for (int f = 0; f < 80; ++f) {
        int before = shots.count;
        world.Frame(kDt);
        if (shots.count > before) shotFrames.push_back(f);
        // Samples are taken from the first shot's frame up to the one before the second shot,
        // frames 0 to 32. They rise by 1/32 a frame, reach 1 at frame 31 and are still 1 in frame
        // 32, where the cooldown is cleared.
        if (shotFrames.size() == 1) normalized.push_back(remote->cooldownNormalized());
        if (shotFrames.size() == 1 && !remote->isCooldown()) cooldownEndedBeforeNextShot = true;
    }
    ASSERT_GE(shotFrames.size(), 2u);
    EXPECT_EQ(shotFrames[0], 0) << "at once";
    // 0.5 s is 32 frames of cooldown counted from the shot's frame, one frame to clear it, one more
    // to the next fire check.
    EXPECT_EQ(shotFrames[1] - shotFrames[0], 33);
    EXPECT_TRUE(cooldownEndedBeforeNextShot);
    EXPECT_NEAR(normalized.front(), 1.0f / 32, 1e-5f) << "the first step runs in the frame of the shot";
    EXPECT_NEAR(normalized.back(), 1.0f, 1e-5f);
}

// The trigger reacts to the pointer going up, not to its being down, and a single release gives a
// single shot.
TEST_F(WeaponRigTest, WithMouseUpTheReleaseFiresAndHoldingDoesNot) {
    RemoteWeapon* remote = Remote("", "MouseUp");
    remote->canFire(true);
    Hold();
    Frames(20);
    EXPECT_EQ(shots.count, 0);
    Release();
    world.Frame(kDt);
    EXPECT_EQ(shots.count, 1) << "in the frame of the release";
    Frames(5);
    EXPECT_EQ(shots.count, 1);

    remote->canFire(false);
    Hold();
    // 40 frames outlast the 32 of the cooldown from the first shot, so the missing second shot is
    // due to canFire alone.
    Frames(40);
    Release();
    Frames(2);
    EXPECT_EQ(shots.count, 1) << "a weapon that may not fire ignores the release";
}

// A shot that finds no target point still starts the cooldown, but neither an effect nor a shot
// event results.
TEST_F(WeaponRigTest, AimingAtTheSkyCreatesNothingButCoolsDownAnyway) {
    RemoteWeapon* remote = Remote();
    Aim(-60, 0);
    remote->canFire(true);
    Hold();
    world.Frame(kDt);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(shots.count, 0);
    EXPECT_TRUE(remote->isCooldown());
    // Letting go stops the weapon from firing again once it has cooled, which would start a new
    // cooldown within the 40 frames.
    Release();
    Frames(40);
    EXPECT_FALSE(remote->isCooldown());
    EXPECT_GE(remote->cooldownNormalized(), 1.0f) << "kept after the cooldown";
}

// Shot is called directly, so neither canFire nor the pointer plays a part.
TEST_F(WeaponRigTest, TheEffectIsTurnedByTheRotationMethod) {
    enemy->SetActive(false);
    struct Case {
        const char* method;
        Vec3 forward;  // of the effect, aiming 30 down and 40 to the right
    };
    const float yaw = 40 * 3.14159265f / 180;
    // Both camera methods keep the yaw and drop the pitch: 40 degrees to the right gives (0.643,
    // 0, 0.766) although the aim also points 30 down.
    const Vec3 flat{std::sin(yaw), 0, std::cos(yaw)};
    const Case cases[] = {{"Identity", {0, 0, 1}}, {"CameraAngle", flat}, {"DirectionFromCamera", flat}};
    for (const Case& c : cases) {
        // Clears the effect of the previous case, so that the single effect found below comes from
        // this one.
        for (auto* e : Effects()) Destroy(e);
        world.Frame(kDt);
        RemoteWeapon* remote = Remote(std::string(R"(, "_rotateSetMethod": ")") + c.method + "\"");
        Aim(30, 40);
        remote->Shot();
        auto effects = Effects();
        ASSERT_EQ(effects.size(), 1u) << c.method;
        Vec3 f = effects[0]->transform()->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3f) << c.method;
        EXPECT_NEAR(f.y, c.forward.y, 1e-3f) << c.method;
        EXPECT_NEAR(f.z, c.forward.z, 1e-3f) << c.method;
        Destroy(weaponObject);
    }
}

// ---- spray


class SprayTest : public WeaponRigTest {
protected:
    // A spray with 6 damage whose ray sees the enemy layer alone. Period, limit and turning speed
    // are left at their defaults, which the tests measure. The particle effect does not play on
    // creation, so an emitting effect means the weapon started it.
    SprayWeapon* Spray(const std::string& fields = "") {
        SprayWeapon* s = Weapon<SprayWeapon>("SprayWeapon",
                                             R"(, "_fx": {"ref": "fx", "component": "ParticleEffect"}, "_raycastMask": ["Enemy"], "_damage": 6)" + fields,
                                             R"([{"id": "fx", "name": "Fx", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}])");
        s->source(&element);
        return s;
    }
    bool Spraying() const { return weaponObject->Find("Fx")->GetComponent<ParticleEffect>()->isEmitting(); }
    // Runs whole frames until at least the given time after start. The small margin keeps rounding
    // from adding a frame: 3.0 s is exactly 192 frames, and 0.31 s becomes 20 frames, or 0.3125 s.
    void Until(float seconds) {
        while (world.time() < start + seconds - 1e-6) world.Frame(kDt);
    }
    // Zero point for Until, in world time. A test sets it again whenever it begins a new
    // measurement.
    double start = 0;
};

// Walks through a whole cycle with the pointer held throughout: Fire, Cooldown, Fire.
TEST_F(SprayTest, HeldItRaysEveryPeriodStopsAfterItsLimitCoolsAndSpraysAgain) {
    // Aim at the enemy's body; the spray direction starts on the aim.
    Aim(0, 0);
    SprayWeapon* spray = Spray();
    spray->canFire(true);
    Hold();
    world.Frame(kDt);
    // Time is counted from the end of the frame that entered Fire, so the first ray is due 0.3 s
    // from here, not at once.
    start = world.time();
    EXPECT_EQ(spray->state(), SprayWeapon::State::Fire) << "in the first frame it may fire";
    EXPECT_TRUE(Spraying());
    Until(0.29f);
    EXPECT_EQ(receiver->hits, 0);
    Until(0.31f);
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(receiver->lastDamage, 6);
    EXPECT_EQ(receiver->lastSource, &element);
    Until(0.61f);
    EXPECT_EQ(receiver->hits, 2);
    Until(3.0f);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Fire);
    Until(3.0f + kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Cooldown) << "the first frame after 3 s";
    EXPECT_TRUE(spray->isCooldown());
    EXPECT_FALSE(Spraying());
    // One ray per 0.3 s over 3 s makes 10 hits. The number is kept to show that it does not grow
    // during the cooldown.
    const int hitsInSpray = receiver->hits;
    EXPECT_EQ(hitsInSpray, 10) << "0.3 to 3.0 s";
    float lastNormalized = 0;
    // The value is read before each frame, so the last one kept belongs to the final frame still
    // in Cooldown.
    while (spray->state() == SprayWeapon::State::Cooldown) {
        lastNormalized = spray->cooldownNormalized();
        world.Frame(kDt);
    }
    EXPECT_GE(lastNormalized, 1.0f) << "up to the cooldown; the frame that passes it ends the state";
    EXPECT_LT(lastNormalized, 1.0f + 2 * kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Fire) << "still held: sprays again at once";
    EXPECT_EQ(receiver->hits, hitsInSpray) << "no rays while cooling";
}

// Cooldown follows from reaching the time limit; letting go earlier skips it.
TEST_F(SprayTest, ReleasingGoesIdleWithoutCooldownAndShortPressesCastNoRay) {
    SprayWeapon* spray = Spray();
    spray->canFire(true);
    Hold();
    world.Frame(kDt);
    start = world.time();
    // 2 s stays below the 3 s limit, so the release is what ends this spray.
    Until(2.0f);
    Release();
    world.Frame(kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Idle);
    EXPECT_FALSE(spray->isCooldown());
    Hold();
    world.Frame(kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Fire) << "sprays again at once";
    Release();
    world.Frame(kDt);

    const int before = receiver->hits;
    // Each press lasts 12 frames, 0.1875 s, which is less than the 0.3 s period. Six of them add
    // up to 1.125 s, so a period carried over from press to press would have cast three rays.
    for (int i = 0; i < 6; ++i) {
        Hold();
        Frames(12);  // under 0.2 s
        Release();
        Frames(3);
    }
    EXPECT_EQ(receiver->hits, before) << "each entry restarts the period, each exit cancels it";

    // Losing the right to fire stops it too, with no cooldown.
    Hold();
    Frames(10);
    spray->canFire(false);
    world.Frame(kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Idle);
}

// The spray direction follows the view at 10 degrees per second, also while the weapon is not
// firing: a quarter turn takes 9 s, and after 4.5 s 45 degrees are left.
TEST_F(SprayTest, TheSprayDirectionTurnsAtItsSpeedBehindTheView) {
    SprayWeapon* spray = Spray();
    // This frame runs before the view turns, so that the spray direction starts on the old aim.
    world.Frame(kDt);
    Aim(0, 90);
    const Quat target = connector->rotation();
    start = world.time();
    Until(4.5f);
    EXPECT_NEAR(Angle(spray->currentDirection(), target), 45, 0.5f);
    // 570 frames, or 8.906 s, leave about 0.9 degrees to go.
    Until(8.9f);
    EXPECT_GT(Angle(spray->currentDirection(), target), 0.5f);
    Until(9.05f);
    EXPECT_NEAR(Angle(spray->currentDirection(), target), 0, 1e-3f) << "stops on the aim";

    // The ray follows the lagging direction: aimed away from the enemy, it still hits for a while.
    enemy->GetComponent<BoxCollider>()->size({4, 2, 1});
    Aim(0, 0);
    // Still counted from the start above: 18.1 - 9.05 leaves just over the 9 s needed to turn back
    // to the front.
    Until(18.1f);
    spray->canFire(true);
    Hold();
    world.Frame(kDt);
    Aim(0, 90);
    start = world.time();
    Until(0.35f);
    EXPECT_EQ(receiver->hits, 1) << "3 degrees off after 0.3 s: still on the enemy";
}

TEST_F(SprayTest, SwitchingTheSprayOffEndsItsRays) {
    SprayWeapon* spray = Spray();
    spray->canFire(true);
    Hold();
    world.Frame(kDt);
    weaponObject->SetActive(false);
    // 64 frames are one second, time for three rays if the period went on running.
    Frames(64);
    EXPECT_EQ(receiver->hits, 0);
    weaponObject->SetActive(true);
    // The pointer was never released, so one frame is enough to spray again.
    world.Frame(kDt);
    EXPECT_EQ(spray->state(), SprayWeapon::State::Fire);
}

}  // namespace
