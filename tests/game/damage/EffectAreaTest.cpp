/*
 * Runs meteor, splash and wave damage areas in a real World, frame by frame, and checks who is
 * damaged, when and how often. A test places receivers, builds an effect from content text and
 * advances time; where the amount and source matter, it sets them after the build and before the
 * next frame. Blows arrive at the receivers through TakeDamage, while the contacts of a wave also
 * go to its effect behaviour. That behaviour logs into static fields shared by all tests, so the
 * fixture clears them before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "framework/FrameworkTypes.h"
#include "game/damage/DamageTypes.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/damage/MeteorProjectile.h"
#include "game/damage/SplashDamageArea.h"
#include "game/damage/WaveDamageArea.h"

using namespace Engine;
using Client::Weapon::MeteorProjectile;
using Client::Weapon::SplashDamageArea;
using Client::Weapon::WaveDamageArea;

namespace {

constexpr float kDt = 1.0f / 60;

// Being both a component and a collision handler, it can sit beside the colliders on a scene
// object and take the blows meant for them. It counts each blow and keeps the world time of each,
// but only the latest amount and source.
class DamageReceiver : public Component, public Client::Weapon::IProjectileCollisionHandler {
public:
    void TakeDamage(int damage, Object* source) override {
        ++hits;
        lastDamage = damage;
        lastSource = source;
        hitTimes.push_back(static_cast<float>(World::Current().time()));
    }
    int hits = 0;
    int lastDamage = 0;
    Object* lastSource = nullptr;
    std::vector<float> hitTimes;
};

// Notes every contact the wave reports, and each start.
class ContactLog : public WaveDamageArea::FxBehaviour {
public:
    void OnPlay() override { ++plays; }
    void OnContact(Collider* c) override { contacts.push_back(c->sceneObject()->name()); }
    // Static because the wave creates its own instance from the type name in the content text,
    // which leaves a test no pointer to it.
    static inline int plays = 0;
    static inline std::vector<std::string> contacts;
};

class EffectAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterFxTypes();
        RegisterAnimationTypes();
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterDamageTypes();
        // Lets content text create a ContactLog by name, as the default effect in Wave() does, so
        // it has to come before the first build.
        TypeRegistry::Instance().AddRecord<ContactLog>("ContactLog");
        ContactLog::plays = 0;
        ContactLog::contacts.clear();
        // A fixed seed makes random choices, such as a meteor's heading, the same on each run.
        Random::Seed(3);
        Log::StartCapture();
    }
    void TearDown() override { Log::StopCapture(); }

    // Wraps the text of one object in an object list and hands the first root over to the world.
    // The returned pointer is only good while the object lives, so tests that wait for its
    // destruction hold a Ref as well.
    SceneObject* Build(const std::string& objectText) {
        auto roots = Content::BuildFromText(R"({"objects": [)" + objectText + "]}", "templates/effect.json");
        return world.Attach(std::move(roots.at(0)));
    }
    // A receiver with a box collider of `size` at `position`.
    DamageReceiver* Receiver(const std::string& name, Vec3 position, Vec3 size = {0.5f, 0.5f, 0.5f}) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->position(position);
        o->AddComponent<BoxCollider>()->size(size);
        return o->AddComponent<DamageReceiver>();
    }
    void Run(float seconds) {
        // The margin stops rounding in the summed steps from adding a frame: 0.5 s is meant to be
        // 30 frames, even if 30 steps add up to slightly less than 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
    }

    World world;
    // Serves only as an address to compare with lastSource.
    Object source;
};

// ---- meteor

constexpr const char* kMeteor = R"({"name": "Meteor", "components": [
    {"type": "MeteorProjectile", "_meteor": {"ref": "rock"}, "_impactFx": {"ref": "impact", "component": "ParticleEffect"},
     "_layerMask": ["Default"], "_radius": 2}],
  "children": [
    {"id": "rock", "name": "Rock", "position": [0, 10, -6]},
    {"id": "impact", "name": "Impact", "components": [{"type": "ParticleEffect", "playOnCreation": false, "looping": false}]}]})";

// Receivers move during the fall, which shows that the victims are picked at the impact and not at
// the launch.
TEST_F(EffectAreaTest, AMeteorFallsForOneSecondThenDamagesEveryoneInItsRadiusOnce) {
    DamageReceiver* inside = Receiver("Inside", {1, 0, 0});
    DamageReceiver* walksIn = Receiver("WalksIn", {8, 0, 0});
    DamageReceiver* leaves = Receiver("Leaves", {0, 0, 1.5f});
    DamageReceiver* outside = Receiver("Outside", {0, 0, 3});
    // Two colliders of one receiver inside the radius: two blows.
    SceneObject* twin = world.CreateObject("Twin");
    twin->transform()->position({-1, 0, 0});
    twin->AddComponent<SphereCollider>()->radius(0.3f);
    twin->AddComponent<SphereCollider>()->center({0, 0.5f, 0});
    auto* twinReceiver = twin->AddComponent<DamageReceiver>();

    SceneObject* meteor = Build(kMeteor);
    // Turns false once the object is destroyed, when the raw pointer can no longer be used.
    Ref<SceneObject> alive(meteor);
    auto* projectile = meteor->GetComponent<MeteorProjectile>();
    // The weapon sets these right after creating it; the impact reads them.
    projectile->value(33);
    projectile->source(&source);
    Transform* rock = meteor->Find("Rock")->transform();
    const float startHeight = rock->localPosition().y;

    Run(0.5f);
    // The rock starts 10 up, so 5 is expected here; one frame of the fall is about 0.17, which the
    // tolerance covers.
    EXPECT_NEAR(rock->localPosition().y, startHeight / 2, 0.25f) << "a linear fall";
    // This spot is about 0.7 from the centre, inside the radius of 2, while the next receiver is
    // sent to 20, far outside it.
    walksIn->transform()->position({0.5f, 0, 0.5f});
    leaves->transform()->position({20, 0, 0});
    // Brings the fall to 0.95 s, just short of the impact; the next 0.1 s carries it past one
    // second.
    Run(0.45f);
    EXPECT_EQ(inside->hits, 0) << "nothing before the fall ends";
    Run(0.1f);
    EXPECT_EQ(inside->hits, 1);
    EXPECT_EQ(inside->lastDamage, 33);
    EXPECT_EQ(inside->lastSource, &source);
    EXPECT_EQ(walksIn->hits, 1);
    EXPECT_EQ(leaves->hits, 0);
    EXPECT_EQ(outside->hits, 0);
    EXPECT_EQ(twinReceiver->hits, 2);
    EXPECT_NEAR(rock->localPosition().magnitude(), 0, 1e-3f);
    EXPECT_FALSE(rock->sceneObject()->activeSelf()) << "the meteor vanishes at the impact";
    EXPECT_TRUE(meteor->Find("Impact")->GetComponent<ParticleEffect>()->isEmitting());

    // 2.95 s after the build the object still exists and at 3.15 s it is gone, so it stays about
    // two seconds beyond the impact.
    Run(1.9f);
    EXPECT_TRUE(alive) << "lingers while the impact plays";
    Run(0.2f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(inside->hits, 1) << "one impact only";
}

TEST_F(EffectAreaTest, MeteorsComeInFromVaryingHeadings) {
    float first = Build(kMeteor)->transform()->eulerAngles().y;
    bool differs = false;
    // The heading is read with no frame run, so it must already be set when Build returns. One of
    // five further meteors turned more than a degree away from the first is enough.
    for (int i = 0; i < 5; ++i) differs |= std::abs(Build(kMeteor)->transform()->eulerAngles().y - first) > 1;
    EXPECT_TRUE(differs);
}

// ---- splash

constexpr const char* kSplash = R"({"name": "Splash", "components": [
    {"type": "SplashDamageArea", "_fx": {"ref": "fx", "component": "ParticleEffect"}, "_layerMask": ["Default"],
     "_radius": 2, "_lifetime": 1.5}],
  "children": [{"id": "fx", "name": "Fx", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]})";

TEST_F(EffectAreaTest, ASplashDamagesEachColliderInItsRadiusOnceOnItsFirstFrame) {
    DamageReceiver* inside = Receiver("Inside", {1, 0, 0});
    DamageReceiver* later = Receiver("Later", {9, 0, 0});
    SceneObject* twin = world.CreateObject("Twin");
    // Blows are dealt per collider, not per receiver, so this object with two colliders in the
    // radius takes two.
    twin->AddComponent<SphereCollider>()->radius(0.3f);
    twin->AddComponent<SphereCollider>()->center({0, 0.5f, 0});
    auto* twinReceiver = twin->AddComponent<DamageReceiver>();

    SceneObject* splash = Build(kSplash);
    Ref<SceneObject> alive(splash);
    // Set between the build and the first frame, because that frame deals the damage with these
    // values.
    splash->GetComponent<SplashDamageArea>()->value(21);
    splash->GetComponent<SplashDamageArea>()->source(&source);
    EXPECT_EQ(inside->hits, 0) << "nothing before its first frame";
    world.Frame(kDt);
    EXPECT_EQ(inside->hits, 1);
    EXPECT_EQ(inside->lastDamage, 21);
    EXPECT_EQ(inside->lastSource, &source);
    EXPECT_EQ(twinReceiver->hits, 2);
    EXPECT_TRUE(splash->Find("Fx")->GetComponent<ParticleEffect>()->isEmitting());

    // Now well inside the radius while the splash is still alive, so only the first-frame rule
    // keeps this receiver unhurt.
    later->transform()->position({0, 0, 0.5f});
    Run(1.0f);
    EXPECT_EQ(later->hits, 0) << "entering after the first frame";
    EXPECT_EQ(inside->hits, 1);
    // Together with the first frame this makes about 1.62 s, past the lifetime of 1.5.
    Run(0.6f);
    EXPECT_FALSE(alive) << "gone after its lifetime";
}

TEST_F(EffectAreaTest, ASplashInACrowdReachesEveryReceiver) {
    std::vector<DamageReceiver*> crowd;
    // A ten by ten grid with a spacing of 0.15, from -0.7 to 0.65 on both axes. The farthest
    // corner is about 0.99 from the centre, so all hundred lie within the radius of 2.
    for (int i = 0; i < 100; ++i)
        crowd.push_back(Receiver("R" + std::to_string(i), {(i % 10) * 0.15f - 0.7f, 0, (i / 10) * 0.15f - 0.7f},
                                 {0.1f, 0.1f, 0.1f}));
    Build(kSplash);
    world.Frame(kDt);
    int hit = 0;
    for (auto* r : crowd) hit += r->hits;
    EXPECT_EQ(hit, 100);
}

// ---- wave

std::string Wave(const std::string& fields, const std::string& fx = R"({"type": "ContactLog"})") {
    // The extra fields are pasted directly after the mask, so they must be empty or begin with a
    // comma. The effect text replaces the whole behaviour object, type included.
    return R"({"name": "Wave", "components": [{"type": "SharedObject"}, {"type": "WaveDamageArea", "_fxBehaviour": )" + fx +
           R"(, "_blowMask": ["Default"])" + fields + "}]}";
}

TEST_F(EffectAreaTest, AWaveSweepsFourStepsAndHitsEachReceiverOnceAsItPasses) {
    // Start point at height 1, sweeping +Z from the origin: steps cover 0-1.5, 1.5-3, 3-4.5, 4.5-5.
    DamageReceiver* steps[] = {Receiver("S1", {0, 1, 0.75f}, {0.2f, 0.2f, 0.2f}), Receiver("S2", {0, 1, 2.25f}, {0.2f, 0.2f, 0.2f}),
                               Receiver("S3", {0, 1, 3.75f}, {0.2f, 0.2f, 0.2f}), Receiver("S4", {0, 1, 4.8f}, {0.2f, 0.2f, 0.2f})};
    // Its near side is at 5.4, beyond the end of the sweep at 5.
    DamageReceiver* beyond = Receiver("Beyond", {0, 1, 5.5f}, {0.2f, 0.2f, 0.2f});
    // Its inner side is at x = 1.4, while the boxes reach only 1 to either side.
    DamageReceiver* aside = Receiver("Aside", {1.5f, 1, 2}, {0.2f, 0.2f, 0.2f});
    // Long enough to lie in three boxes.
    DamageReceiver* log = Receiver("Log", {0, 1, 2.5f}, {0.3f, 0.3f, 3});

    SceneObject* wave = Build(Wave(""));
    Ref<SceneObject> alive(wave);
    auto* area = wave->GetComponent<WaveDamageArea>();
    area->value(4);
    area->source(&source);
    const float start = static_cast<float>(world.time());
    // The second point gives the direction and not the length: it lies at 10, yet the sweep ends
    // at 5.
    area->Play({0, 0, 0}, {0, 0, 10}, nullptr);
    EXPECT_EQ(ContactLog::plays, 1);
    Run(1.0f);

    for (int i = 0; i < 4; ++i) {
        // Has to stop the test on failure, since the next line reads the first hit time.
        ASSERT_EQ(steps[i]->hits, 1) << i;
        EXPECT_NEAR(steps[i]->hitTimes[0] - start, 0.1f * (i + 1), kDt + 1e-3f) << i;
        EXPECT_EQ(steps[i]->lastDamage, 4);
        EXPECT_EQ(steps[i]->lastSource, &source);
    }
    EXPECT_EQ(beyond->hits, 0);
    EXPECT_EQ(aside->hits, 0) << "the box is 2 wide";
    EXPECT_EQ(log->hits, 1) << "touched in several steps, damaged once";
    // Contacts follow the same rule as damage: one report per wave, however many boxes touch the
    // collider.
    EXPECT_EQ(std::count(ContactLog::contacts.begin(), ContactLog::contacts.end(), "Log"), 1);

    // Another wave damages it anew.
    Build(Wave(""))->GetComponent<WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 10}, nullptr);
    Run(0.5f);
    EXPECT_EQ(log->hits, 2);

    EXPECT_TRUE(alive);
    // 1.0 + 0.5 + 6.6 makes 8.1 s since the first wave's Play, just past its 8.
    Run(6.6f);
    EXPECT_FALSE(alive) << "destroyed 8 s after its start";
}

TEST_F(EffectAreaTest, AWaveOfNoLengthOnlyPlaysAndAnUnstartedWaveStays) {
    DamageReceiver* near = Receiver("Near", {0, 1, 0.5f});
    // Without length there are no boxes, so the receiver half a unit ahead stays unhurt, though
    // the effect still plays.
    Ref<SceneObject> empty(Build(Wave(R"(, "_blowLength": 0, "_lifetime": 1)")));
    empty->GetComponent<WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 1}, nullptr);
    EXPECT_EQ(ContactLog::plays, 1);
    Ref<SceneObject> idle(Build(Wave("")));
    // Longer than both the lifetime of 1 given above and the 8 s a wave has without that field.
    // The idle wave survives it, so the countdown begins with Play and not with creation.
    Run(9);
    EXPECT_EQ(near->hits, 0);
    EXPECT_FALSE(empty) << "its destruction was still scheduled";
    EXPECT_TRUE(idle) << "never started, never destroyed";
    EXPECT_EQ(ContactLog::plays, 1);
}

TEST_F(EffectAreaTest, AWaveAuthoredToPlayStartsOnItsFirstFrameFromItsOffset) {
    // Offset 2 in local units, scale 2: the start point sits 4 ahead and 2 up in the world.
    DamageReceiver* behindStart = Receiver("Behind", {0, 2, 3});
    // Receivers are 0.5 deep by default: the one behind ends at 3.25, short of the start at 4, and
    // this one begins at 4.75, past it.
    DamageReceiver* ahead = Receiver("Ahead", {0, 2, 5});
    SceneObject* wave = Build(Wave(R"(, "_playInStart": true, "_blowOffset": 2)"));
    // Must be set before the first frame, when the wave starts and the scale enters its start
    // point.
    wave->transform()->localScale({2, 2, 2});
    Run(1);
    EXPECT_EQ(behindStart->hits, 0);
    EXPECT_EQ(ahead->hits, 1);
}

TEST_F(EffectAreaTest, AFullResultBufferLeavesTheRestToLaterSteps) {
    // Twenty thin receivers in the first box. A full buffer keeps the lowest ids, so the last four
    // made are left out; they reach into the second box and are caught there.
    std::vector<DamageReceiver*> crowd;
    for (int i = 0; i < 20; ++i) {
        // The last four span z 1.3 to 1.6 and so cross the border between the boxes at 1.5; the
        // others end at 1.4 and lie in the first box only.
        const bool reaches = i >= 16;
        crowd.push_back(Receiver("R" + std::to_string(i), {-0.95f + i * 0.1f, 1, reaches ? 1.45f : 1.3f},
                                 {0.04f, 0.2f, reaches ? 0.3f : 0.2f}));
    }
    Build(Wave(""))->GetComponent<WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 10}, nullptr);
    // Sums blows, not receivers, over from up to but not including to, so a second blow on anyone
    // would raise the result.
    auto damaged = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += crowd[static_cast<std::size_t>(i)]->hits;
        return n;
    };
    // The first step comes at 0.1 s and the second at 0.2 s. Stopping at 0.15 and then at 0.25
    // looks at the state after each.
    Run(0.15f);
    EXPECT_EQ(damaged(0, 16), WaveDamageArea::kMaxResults) << "one step handles 16";
    EXPECT_EQ(damaged(16, 20), 0);
    Run(0.1f);
    EXPECT_EQ(damaged(0, 16), 16) << "nobody twice";
    EXPECT_EQ(damaged(16, 20), 4) << "the rest in the next step";

    // Twenty that lie in the first box only: four are never reached.
    std::vector<DamageReceiver*> boxed;
    // These span z 20.4 to 20.6, inside the first box of a wave that starts at 20, and out of
    // reach of the earlier wave, which ended at 5.
    for (int i = 0; i < 20; ++i)
        boxed.push_back(Receiver("B" + std::to_string(i), {-0.95f + i * 0.1f, 1, 20.5f}, {0.04f, 0.2f, 0.2f}));
    Build(Wave(""))->GetComponent<WaveDamageArea>()->Play({0, 0, 20}, {0, 0, 30}, nullptr);
    Run(1);
    int reached = 0;
    for (auto* r : boxed) reached += r->hits;
    EXPECT_EQ(reached, 16);
}

TEST_F(EffectAreaTest, AColliderWithoutReceiverIsRememberedAndReported) {
    SceneObject* wall = world.CreateObject("Wall");
    wall->transform()->position({0, 1, 1});
    // Reaches from z = -1 to 3, so several steps touch it, yet the log must hold a single entry.
    wall->AddComponent<BoxCollider>()->size({1, 1, 4});
    Build(Wave(""))->GetComponent<WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 10}, nullptr);
    Run(1);
    EXPECT_EQ(ContactLog::contacts, std::vector<std::string>{"Wall"});
}

TEST_F(EffectAreaTest, TheLightningEffectsPlayTheFirstChildOfEachHolder) {
    SceneObject* wave = Build(R"({"name": "Wave", "components": [{"type": "SharedObject"},
        {"type": "WaveDamageArea", "_fxBehaviour": {"type": "LightingFxBehaviour", "_fxParent": {"ref": "bolts"}}}],
      "children": [{"id": "bolts", "name": "Bolts", "children": [
        {"name": "A", "children": [{"name": "Fx", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]},
        {"name": "B", "children": [{"name": "Fx", "components": [{"type": "ParticleEffect", "playOnCreation": false}]},
                                   {"name": "Second", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]},
        {"name": "C", "children": [{"name": "Fx", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]}]}]})");
    // Counts all four effects, including the second child of B, so a result of 3 means that one
    // was left out.
    auto playing = [&] {
        int n = 0;
        for (const char* path : {"Bolts/A/Fx", "Bolts/B/Fx", "Bolts/C/Fx", "Bolts/B/Second"})
            n += wave->Find(path)->GetComponent<ParticleEffect>()->isEmitting();
        return n;
    };
    world.Frame(kDt);
    EXPECT_EQ(playing(), 0);
    // No frame runs between this call and the checks, so the effects must start within Play
    // itself.
    wave->GetComponent<WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 1}, nullptr);
    EXPECT_EQ(playing(), 3);
    EXPECT_FALSE(wave->Find("Bolts/B/Second")->GetComponent<ParticleEffect>()->isEmitting());
}

}  // namespace
