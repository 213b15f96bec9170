// The built-in player's hand and eye in the real first level: a perception that shows it one target
// (standing or walking), and the real pointer path (touch area, view rotation, gun) doing the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/Autoplayer.h"
#include "app/GamePerception.h"
#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Camera.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/services/PlayerNeedWin.h"
#include "game/flow/ServicesInit.h"

namespace {
using Engine::Vec3;

// Where the player sends a shot to come down on a target's feet at `feet`.
Vec3 ShotPoint(Spellkeep::GamePerception& eye, Vec3 feet) {
    Spellkeep::AimLine aim;
    eye.Aim(aim);
    Vec3 away = feet - aim.origin;
    away.y = 0;
    return feet + away.normalized() * Spellkeep::Autoplayer::kBehindFeet;
}

// The real perception, with one made-up target in place of the level's enemies.
class OneTarget : public Spellkeep::GamePerception {
public:
    OneTarget(Vec3 start, Vec3 velocity, double* clock) : _start(start), _velocity(velocity), _clock(clock) {}
    std::vector<Spellkeep::SeenTarget> VisibleTargets(Engine::World& world) override {
        Spellkeep::SeenTarget t;
        t.id = 7;
        t.kind = "dummy";
        t.feet = position(world.time());
        t.position = t.feet + Vec3{0, 0.6f, 0};
        Spellkeep::AimLine aim;
        t.distance = Aim(aim) ? (t.position - aim.origin).magnitude() : 10;
        t.health = health;
        *_clock = world.time();
        return {t};
    }
    // A gun in hand, whatever the level arms: its shots fly 0.025 s per world unit; or else the
    // weapon the level really arms.
    Spellkeep::WeaponKind CurrentWeaponKind() override {
        return realWeapon ? GamePerception::CurrentWeaponKind() : Spellkeep::WeaponKind::Gun;
    }
    float FlightTime(float distance) override { return realWeapon ? GamePerception::FlightTime(distance) : distance * 0.025f; }
    int health = 1000;  // never finished by the shots on their way
    bool realWeapon = false;
    Vec3 position(double time) const { return _start + _velocity * static_cast<float>(time - kBattle); }
    static constexpr double kBattle = 1.0;

private:
    Vec3 _start, _velocity;
    double* _clock;
};

// The real perception with two made-up standing targets: one far down the road, always in view,
// and one striking the door from beside it, seen only while the real camera's view takes it in;
// the castle's health falls while it strikes.
class DoorAttacker : public Spellkeep::GamePerception {
public:
    DoorAttacker(Vec3 farFeet, Vec3 doorFeet) : _far(farFeet), _door(doorFeet) {}
    std::vector<Spellkeep::SeenTarget> VisibleTargets(Engine::World& world) override {
        if (_battleStart < 0) _battleStart = world.time();
        _now = world.time();
        std::vector<Spellkeep::SeenTarget> seen{Make(1, _far)};
        Engine::Camera* camera = Engine::Camera::main();
        const Vec3 v = camera ? camera->WorldToViewportPoint(_door + Vec3{0, 0.6f, 0}) : Vec3{};
        if (v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) seen.push_back(Make(2, _door));
        return seen;
    }
    float CastleHealth() override {
        if (_battleStart < 0) return 1;
        return std::fmax(0.1f, 1.0f - 0.02f * std::floor(static_cast<float>(_now - _battleStart) / 0.5f));
    }
    Spellkeep::WeaponKind CurrentWeaponKind() override { return Spellkeep::WeaponKind::Gun; }
    float FlightTime(float distance) override { return distance * 0.025f; }

private:
    Spellkeep::SeenTarget Make(std::uint64_t id, Vec3 feet) {
        Spellkeep::SeenTarget t;
        t.id = id;
        t.kind = "dummy";
        t.feet = feet;
        t.position = feet + Vec3{0, 0.6f, 0};
        Spellkeep::AimLine aim;
        t.distance = Aim(aim) ? (t.position - aim.origin).magnitude() : 10;
        t.health = 1000;
        return t;
    }
    Vec3 _far, _door;
    double _battleStart = -1, _now = 0;
};

// Keeps the level from being won, as a spawn point with waves to come does.
void Veto(Client::PlayerNeedWin& w, Tamsel::CustomEvent::EventOptions& o) {
    w.value = false;
    o.needBreak = true;
}
using VetoAction = Tamsel::CustomEvent::OrderableEvent<Client::PlayerNeedWin>::Action;

struct AutoplayerTest : ::testing::Test {
    void SetUp() override {
        Spellkeep::RegisterAllTypes();
        Engine::Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        folder = std::filesystem::temp_directory_path() / ("sk-autoplayer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        store = Engine::KeyValueStore::Open(folder);
        Engine::KeyValueStore::SetCurrent(store.get());
        Client::ServicesInit::ResetProcessState();
    }
    void TearDown() override {
        Client::ServicesInit::ResetProcessState();
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // Angle in degrees between the weapon's aiming line and the line to `point`.
    static float AimError(Spellkeep::PlayerPerception& p, Vec3 point) {
        Spellkeep::AimLine aim;
        if (!p.Aim(aim)) return 180;
        float c = Engine::Dot(aim.forward, (point - aim.origin).normalized());
        return std::acos(std::fmin(1.0f, c)) * 57.29578f;
    }
    std::filesystem::path folder;
    std::unique_ptr<Engine::KeyValueStore> store;
};

TEST_F(AutoplayerTest, AGoodPlayerTurnsOntoAStandingTargetAndFiresWhileAnIdleOneNeverTouchesTheView) {
    struct Case {
        double skill;
        bool aims;
    } cases[] = {{1.0, true}, {0.6, true}, {0.0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.skill);
        Client::ServicesInit::ResetProcessState();
        Engine::World world;
        Engine::Content::Install(world);
        double clock = 0;
        const Vec3 feet{9, 0, 22};  // ahead and to the right of the castle, off the view's centre
        auto perception = std::make_unique<OneTarget>(feet, Vec3{}, &clock);
        OneTarget* eye = perception.get();
        Spellkeep::PlayReport report;
        Engine::Input::Get().AddDriver(
            std::make_unique<Spellkeep::Autoplayer>(std::move(perception), c.skill, 5, &report));
        ASSERT_TRUE(world.LoadScene("level01"));
        world.Frame(1.0 / 60);
        const Vec3 target = ShotPoint(*eye, feet);
        Engine::SceneObject* states = world.Find("GameStates");
        ASSERT_NE(states, nullptr);
        auto& needWin = states->GetComponent<SharedObject>()->GetExternalEvent<Client::PlayerNeedWin>();
        needWin.Add(VetoAction::Make(&Veto), 100);
        const float before = AimError(*eye, target);
        // The lobby, then four seconds of battle.
        float best = before, last = before;
        for (int i = 0; i < 6 * 60; ++i) {
            world.Frame(1.0 / 60);
            if (world.Find("game-screen")->activeInHierarchy()) {
                last = AimError(*eye, target);
                best = std::fmin(best, last);
            }
        }
        needWin.Del(VetoAction::Make(&Veto), 100);
        ASSERT_GT(before, 10);
        if (c.aims) {
            EXPECT_LT(best, 1.5f + (1 - c.skill) * 6) << "from " << before;
            EXPECT_LT(last, 1.5f + (1 - c.skill) * 6) << "and stays on it";
            EXPECT_GT(report.levels().at(0).shots, 3);
        } else {
            EXPECT_NEAR(best, before, 0.01f);
            EXPECT_EQ(report.levels().at(0).shots, 0);
        }
        (void)clock;
    }
}

TEST_F(AutoplayerTest, AGoodPlayerLeadsAWalkingTargetByTheShotsFlightTime) {
    Engine::World world;
    Engine::Content::Install(world);
    double clock = 0;
    const Vec3 start{-6, 0, 30}, velocity{2.5f, 0, -0.5f};  // crossing from left to right
    auto perception = std::make_unique<OneTarget>(start, velocity, &clock);
    OneTarget* eye = perception.get();
    Engine::Input::Get().AddDriver(std::make_unique<Spellkeep::Autoplayer>(std::move(perception), 1.0, 5));
    ASSERT_TRUE(world.LoadScene("level01"));
    world.Frame(1.0 / 60);
    auto& needWin = world.Find("GameStates")->GetComponent<SharedObject>()->GetExternalEvent<Client::PlayerNeedWin>();
    needWin.Add(VetoAction::Make(&Veto), 100);
    for (int i = 0; i < 5 * 60; ++i) world.Frame(1.0 / 60);
    needWin.Del(VetoAction::Make(&Veto), 100);
    const Vec3 now = eye->position(world.time());
    Spellkeep::AimLine aim;
    ASSERT_TRUE(eye->Aim(aim));
    const float flight = eye->FlightTime((now - aim.origin).magnitude());
    const Vec3 ahead = ShotPoint(*eye, now) + velocity * flight;
    EXPECT_LT(AimError(*eye, ahead), 0.6f);
    EXPECT_GT(AimError(*eye, ShotPoint(*eye, now)), 0.8f);  // it does not aim at where the target is now
}

TEST_F(AutoplayerTest, AGoodPlayerWhoseDoorIsStruckFindsTheAttackerBesideTheDoor) {
    // Attackers crowd round the door and stand off to either side of it, out of a view that looks
    // down at its middle; the far target keeps the eye busy down the road until the castle suffers.
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        Client::ServicesInit::ResetProcessState();
        Engine::World world;
        Engine::Content::Install(world);
        const Vec3 doorFeet{4 * side, 0, 3};
        auto perception = std::make_unique<DoorAttacker>(Vec3{-2 * side, 0, 35}, doorFeet);
        DoorAttacker* eye = perception.get();
        Engine::Input::Get().AddDriver(std::make_unique<Spellkeep::Autoplayer>(std::move(perception), 1.0, 5));
        ASSERT_TRUE(world.LoadScene("level01"));
        world.Frame(1.0 / 60);
        auto& needWin = world.Find("GameStates")->GetComponent<SharedObject>()->GetExternalEvent<Client::PlayerNeedWin>();
        needWin.Add(VetoAction::Make(&Veto), 100);
        float best = 180;
        for (int i = 0; i < 10 * 60; ++i) {
            world.Frame(1.0 / 60);
            if (world.Find("game-screen")->activeInHierarchy()) best = std::fmin(best, AimError(*eye, ShotPoint(*eye, doorFeet)));
        }
        needWin.Del(VetoAction::Make(&Veto), 100);
        EXPECT_LT(best, 1.5f);
    }
}

TEST_F(AutoplayerTest, AGoodPlayerKeepsTheSprayOnATargetThatOneHitWouldFinish) {
    // The first level arms the ice spray. Its rays strike at once: a target whose health does not
    // drop under them is not finished yet, however few hits it would take, so the stream stays on.
    int shots[2] = {};
    const int healths[2] = {1, 1000};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(healths[i]);
        Client::ServicesInit::ResetProcessState();
        Engine::World world;
        Engine::Content::Install(world);
        double clock = 0;
        auto perception = std::make_unique<OneTarget>(Vec3{3, 0, 20}, Vec3{}, &clock);
        perception->health = healths[i];
        perception->realWeapon = true;
        Spellkeep::PlayReport report;
        Engine::Input::Get().AddDriver(std::make_unique<Spellkeep::Autoplayer>(std::move(perception), 1.0, 5, &report));
        ASSERT_TRUE(world.LoadScene("level01"));
        world.Frame(1.0 / 60);
        auto& needWin = world.Find("GameStates")->GetComponent<SharedObject>()->GetExternalEvent<Client::PlayerNeedWin>();
        needWin.Add(VetoAction::Make(&Veto), 100);
        for (int f = 0; f < 6 * 60; ++f) world.Frame(1.0 / 60);
        needWin.Del(VetoAction::Make(&Veto), 100);
        shots[i] = report.levels().at(0).shots;
    }
    EXPECT_GT(shots[1], 10);
    EXPECT_GT(shots[0], shots[1] * 3 / 4) << shots[0] << " against " << shots[1] << ": the stream is let go while the target stands";
}

}  // namespace
