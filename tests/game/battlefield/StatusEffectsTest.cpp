// Element effects on real enemies of a small battlefield: ice slows and, stacked, freezes; fire
// burns; lightning jumps to the nearest; earth pushes back along the road and stuns. An enemy the
// element cannot hurt takes none of it.
#include <string>
#include <vector>

#include "BattlefieldFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/Renderer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ui/Text.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/ChainArc.h"
#include "game/battlefield/StatusEffects.h"

using Client::EnemyBehaviours::CastleAttackerAiBehaviour;
using Client::Game::Enemy;
using Client::Game::StatusEffects;
using Effect = Client::Playerr::Skills::ElementEffect;
using Kind = Effect::Kind;

namespace {

// Strikes walkers on a small field with elements built in code, then reads the outcome from their
// status, walking speed, animation, colour, particle marks and health. SetUp makes its scene by
// patching the text of the base fixture's field scene, so the templates it refers to are written
// before the load. In a test, Element gives a model of one kind and strength, TakeDamage delivers
// it, and Frames or Seconds moves time on. Effects take hold inside TakeDamage, so many checks
// follow a hit with no frame between, while those on duration rest on counted frames. A hit of 0
// damage still brings its effect, which keeps health figures clear of the blow itself.
class StatusEffectsTest : public BattlefieldFixture {
protected:
    void SetUp() override {
        // Has to run first: the field scene read below must already be in dir.
        BattlefieldFixture::SetUp();
        // The same field, its effects service also holding the status marks and the chain's arc.
        Write("templates/status.json", R"({"objects": [{"name": "StatusFx", "children": [
            {"name": "Frost", "components": [{"type": "ParticleEffect", "playOnCreation": false, "rateOverTime": 10}]},
            {"name": "Ice", "components": [{"type": "ParticleEffect", "playOnCreation": false, "rateOverTime": 10}]},
            {"name": "Embers", "components": [{"type": "ParticleEffect", "playOnCreation": false, "rateOverTime": 10}]},
            {"name": "Dust", "components": [{"type": "ParticleEffect", "playOnCreation": false, "looping": false, "bursts": [{"time": 0, "count": 5}]}]},
            {"name": "Sparks", "components": [{"type": "ParticleEffect", "playOnCreation": false, "looping": false, "bursts": [{"time": 0, "count": 5}]}]},
            {"name": "Daze", "components": [{"type": "ParticleEffect", "playOnCreation": false, "rateOverTime": 10}]}]}]})");
        Write("templates/arc.json", R"({"objects": [{"name": "ChainArc", "components": [{"type": "ChainArc"}],
            "children": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"}}]},
                         {"name": "B", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"}}]}]}]})");
        std::ifstream in(dir / "scenes/field.scene.json");
        std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Must match the field scene's text character for character. If it is not found, find
        // returns npos and replace throws std::out_of_range, which fails the test.
        const std::string shatter = R"("_fireShatterFx": {"template": "templates/fire.json"})";
        // The shatter entry is put back with the two new ones behind it, so all three end up as
        // fields of the same JSON object.
        scene.replace(scene.find(shatter), shatter.size(),
                      shatter + R"(, "_statusFx": {"template": "templates/status.json"}, "_chainArcFx": {"template": "templates/arc.json"})");
        Write("scenes/effects.scene.json", scene);
        ASSERT_TRUE(world->LoadScene("effects"));
        world->Frame(kDt);
        // Points the inherited castle at the one in the scene just loaded.
        castle = world->Find("Castle")->GetComponent<Client::Game::Castle>();
    }

    // An element whose every level has the strengths `level`.
    Client::Playerr::Skills::SkillModel& Element(Kind kind, Effect::Level level, Tag tag = Tag::None) {
        configs.push_back(std::make_unique<Client::Playerr::Skills::SkillConfig>());
        auto& c = *configs.back();
        c.tag = tag;
        c.effect.kind = kind;
        // Only the strengths belonging to the chosen kind come into play, so a level may fill in
        // others as well.
        c.effect.levels = {level};
        models.push_back(std::make_unique<Client::Playerr::Skills::SkillModel>());
        models.back()->Init(&c);
        return *models.back();
    }
    // 1 is the full walking speed and 0 is standing still.
    static float AgentFactor(Enemy* e) { return e->sceneObject()->GetComponent<Engine::NavAgent>()->speedFactor(); }
    static float AnimSpeed(Enemy* e) { return e->sceneObject()->GetComponentInChildren<Engine::Animator>()->speed(); }
    // False also when the enemy has no StatusFx child at all, which is the case until an effect
    // has first been shown on it.
    static bool Emitting(Enemy* e, const char* mark) {
        auto* fx = e->sceneObject()->FindChild("StatusFx");
        auto* o = fx ? fx->FindChild(mark) : nullptr;
        return o && o->GetComponent<Engine::ParticleEffect>()->isEmitting();
    }
    // Reads the material as drawn, so that the tint of a single enemy shows; without a material it
    // gives a default colour.
    static Engine::Color BodyColor(Enemy* e) {
        const auto* m = e->sceneObject()->FindChild("Model")->FindChild("Body")->GetComponent<Engine::Renderer>()->drawnMaterial();
        return m ? m->color() : Engine::Color{};
    }
    std::vector<std::string> LabelTexts() const {
        std::vector<std::string> out;
        for (auto& r : world->roots())
            if (r->name() == "HitLabel") out.push_back(r->GetComponentInChildren<Engine::Text>()->text());
        return out;
    }
    static CastleAttackerAiBehaviour* Ai(Enemy* e) { return dynamic_cast<CastleAttackerAiBehaviour*>(e->aiBehaviour()); }
    // Gives up silently after limit frames, 600 being ten seconds, so callers assert the state
    // afterwards.
    void WalkToDoor(Enemy* e, int limit = 600) {
        for (int i = 0; i < limit && Ai(e)->state() != CastleAttackerAiBehaviour::State::AttackDoor; ++i) Frames(1);
    }
    // Rounds to the nearest frame, apart from exact halves, which floating point may tip either
    // way: 1.52 s is 91.2 frames and runs 91.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Each object has its own allocation, so the references Element returns stay valid when a
    // later call makes the vectors grow.
    std::vector<std::unique_ptr<Client::Playerr::Skills::SkillConfig>> configs;
    std::vector<std::unique_ptr<Client::Playerr::Skills::SkillModel>> models;
};

// One stack leaves 0.7 of the speed and two leave 0.4; the third freezes instead of leaving 0.1.
// The strengths of other kinds keep their defaults.
Effect::Level ChillLevel() {
    Effect::Level l;
    l.slowPerStack = 0.3f;
    l.stackDuration = 1;
    l.stacksToFreeze = 3;
    l.freezeDuration = 0.5f;
    return l;
}

TEST_F(StatusEffectsTest, IceStacksSlowTheWalkFreezeAtTheThirdAndThawAfterTheFreeze) {
    auto& ice3 = Element(Kind::Chill, ChillLevel(), Tag::Ice);
    Enemy* e = Spawn("walker");
    Frames(20);
    StatusEffects* s = e->statusEffects();
    ASSERT_NE(s, nullptr);
    // Taken before the first hit, as the colour the body must return to after the thaw.
    const Engine::Color plain = BodyColor(e);

    e->TakeDamage(1, &ice3);
    EXPECT_EQ(s->chillStacks(), 1);
    EXPECT_FLOAT_EQ(AgentFactor(e), 0.7f);
    // Walk and animation take the same factor, so the legs slow down along with the movement.
    EXPECT_FLOAT_EQ(AnimSpeed(e), 0.7f);
    EXPECT_TRUE(Emitting(e, "Frost"));
    EXPECT_LT(BodyColor(e).r, plain.r) << "a chilled body is tinted blue";
    EXPECT_GT(BodyColor(e).b, BodyColor(e).r);
    e->TakeDamage(1, &ice3);
    EXPECT_FLOAT_EQ(AgentFactor(e), 0.4f);

    e->TakeDamage(1, &ice3);  // the third stack freezes
    EXPECT_TRUE(s->frozen());
    // Freezing uses the stacks up, so the count drops to 0 rather than staying at 3, and no slow
    // is left over after the thaw.
    EXPECT_EQ(s->chillStacks(), 0);
    EXPECT_FLOAT_EQ(AgentFactor(e), 0);
    EXPECT_FLOAT_EQ(AnimSpeed(e), 0);
    EXPECT_TRUE(Emitting(e, "Ice"));
    Frames(2);
    const Engine::Vec3 held = e->transform()->position();
    e->TakeDamage(1, &ice3);  // a frozen enemy takes no stacks
    EXPECT_EQ(s->chillStacks(), 0);
    // These 24 frames and the two before make 26, inside the freeze of 30. The next wait of about
    // nine takes it past the end.
    Seconds(0.4);
    EXPECT_LT(Engine::Distance(e->transform()->position(), held), 1e-3f) << "frozen, it does not move";

    Seconds(0.15);  // 0.5 s after the freeze
    EXPECT_FALSE(s->frozen());
    EXPECT_FLOAT_EQ(AgentFactor(e), 1);
    EXPECT_FLOAT_EQ(AnimSpeed(e), 1);
    EXPECT_EQ(BodyColor(e), plain);
    EXPECT_FALSE(Emitting(e, "Ice"));
    EXPECT_FALSE(Emitting(e, "Frost"));
    Frames(10);
    EXPECT_GT(Engine::Distance(e->transform()->position(), held), 0.3f) << "thawed, it walks on";

    // Stacks last a second after the latest ice hit, then all go.
    e->TakeDamage(1, &ice3);
    Seconds(0.5);
    // Half a second after the first hit, this one restarts the time for both stacks. After another
    // 0.9 s both remain, though the first hit is 1.4 s old; by 1.05 s after this one they have
    // gone together, not one by one.
    e->TakeDamage(1, &ice3);
    Seconds(0.9);
    EXPECT_EQ(s->chillStacks(), 2);
    Seconds(0.15);
    EXPECT_EQ(s->chillStacks(), 0);
    EXPECT_FLOAT_EQ(AgentFactor(e), 1);
}

TEST_F(StatusEffectsTest, SlowStacksNeverTakeMoreThanTheMostSlowAndAnUnfreezingIceOnlySlows) {
    Effect::Level l = ChillLevel();
    // 0 means that no number of stacks freezes.
    l.stacksToFreeze = 0;
    auto& ice = Element(Kind::Chill, l, Tag::Ice);
    Enemy* e = Spawn("walker");
    // A walker has 10 health, which ten hits of 1 would use up.
    e->health().ResetCurrent(100);
    for (int i = 0; i < 10; ++i) e->TakeDamage(1, &ice);
    EXPECT_FALSE(e->statusEffects()->frozen());
    // Ten stacks of 0.3 add up to 3, which would give a factor of -2; the cap keeps it at 1 -
    // kMaxSlow.
    EXPECT_FLOAT_EQ(AgentFactor(e), 1 - Effect::kMaxSlow);
}

TEST_F(StatusEffectsTest, AFrozenAttackerHoldsItsSwingAndStrikesAgainWhenItThaws) {
    auto& ice3 = Element(Kind::Chill, ChillLevel(), Tag::Ice);
    Enemy* e = Spawn("walker", {0, 0, 4});
    WalkToDoor(e);
    ASSERT_EQ(Ai(e)->state(), CastleAttackerAiBehaviour::State::AttackDoor);
    Seconds(1.2);
    const int before = castle->health().current();
    ASSERT_LT(before, 100) << "it strikes once a second";
    // Three stacks freeze it, and with 0 damage its health is untouched.
    for (int i = 0; i < 3; ++i) e->TakeDamage(0, &ice3);
    ASSERT_TRUE(e->statusEffects()->frozen());
    // About 27 frames, still inside the freeze of 30. The 1.2 s after that take in the thaw and
    // more than the one second between strikes.
    Seconds(0.45);
    EXPECT_EQ(castle->health().current(), before);
    Seconds(1.2);
    EXPECT_LT(castle->health().current(), before);
}

TEST_F(StatusEffectsTest, ABurnDealsItsTotalInTicksWithNumbersThenEndsAndARenewalStartsItAgain) {
    Effect::Level l;
    // 4 a second for 3 s is 12 in all, dealt as six ticks of 2, one every half second.
    l.burnDamagePerSecond = 4;
    l.burnDuration = 3;
    auto& fire = Element(Kind::Burn, l, Tag::Fire);
    Enemy* e = Spawn("walker");
    e->health().ResetCurrent(100);
    StatusEffects* s = e->statusEffects();

    e->TakeDamage(0, &fire);
    EXPECT_TRUE(s->burning());
    EXPECT_EQ(s->burnDamageLeft(), 12);
    EXPECT_TRUE(Emitting(e, "Embers"));
    Seconds(0.55);
    EXPECT_EQ(e->health().current(), 98) << "2 every half second";
    // The only number on show is the tick's; the hit of 0 that lit the fire adds none to the list.
    EXPECT_EQ(LabelTexts(), std::vector<std::string>{"-2"});
    // A little over 3 s since the hit, so all six ticks have fallen: 100 - 12 = 88.
    Seconds(2.5);
    EXPECT_EQ(e->health().current(), 88);
    EXPECT_FALSE(s->burning());
    EXPECT_FALSE(Emitting(e, "Embers"));
    Seconds(2);
    EXPECT_EQ(e->health().current(), 88) << "the burn is over";

    // A new hit halfway through: what was owed is dealt, then a whole new burn.
    e->TakeDamage(0, &fire);
    // Three ticks have fallen by now, 88 - 6 = 82. The renewal replaces the 6 still to come with a
    // full 12, ending at 70; adding the two would end at 64.
    Seconds(1.52);
    EXPECT_EQ(e->health().current(), 82);
    e->TakeDamage(0, &fire);
    Seconds(4);
    EXPECT_EQ(e->health().current(), 70);
}

TEST_F(StatusEffectsTest, ABurnThatTakesTheLastHealthKillsByFire) {
    Effect::Level l;
    l.burnDamagePerSecond = 10;
    l.burnDuration = 2;
    auto& fire = Element(Kind::Burn, l, Tag::Fire);
    Enemy* e = Spawn("walker");  // 10 health
    // Leaves 6 of the 10. Ticks of 5 bring it to 1 after half a second and kill it after a whole
    // one, so the first check must still find it alive.
    e->TakeDamage(4, &fire);
    Seconds(0.55);
    EXPECT_EQ(e->state(), Enemy::State::Default);
    Seconds(0.5);
    // The tick that kills counts as fire damage, hence DieFire where an untagged element leads to
    // DieTween.
    EXPECT_EQ(e->state(), Enemy::State::DieFire);
    EXPECT_FALSE(e->statusEffects()->burning()) << "a dead enemy burns no more";
}

TEST_F(StatusEffectsTest, LightningJumpsToTheNearestWithinReachSkippingTheImmuneAndNeverChainsOn) {
    Effect::Level l;
    l.chainCount = 2;
    l.chainRadius = 4;
    l.chainDamageShare = 0.5f;
    auto& lightning = Element(Kind::Chain, l);
    castle->health().ResetCurrent(0);  // everyone stands where it is put
    // Distances from this one are 0.8 to the immune, 1.5 to near, 2.5 to second, 3.5 to third and
    // 6 to far. The immune one is passed over without using up one of the two jumps, so near and
    // second are struck.
    Enemy* hit = Spawn("walker", {0, 0, 12});
    Enemy* immune = Spawn("walker", {0.8f, 0, 12});
    // The source added here is what grants the block, not the one element blocked: lightning does
    // nothing to this enemy either.
    immune->blockDamageSourceAbility().AddSource(&fireModel);
    Enemy* near = Spawn("walker", {-1.5f, 0, 12});
    Enemy* second = Spawn("walker", {0, 0, 14.5f});
    Enemy* third = Spawn("walker", {3.5f, 0, 12});  // within reach, beyond the count
    Enemy* far = Spawn("walker", {-6, 0, 12});
    for (Enemy* e : {hit, immune, near, second, third, far}) e->health().ResetCurrent(100);
    Frames(2);

    hit->TakeDamage(9, &lightning);
    EXPECT_EQ(hit->health().current(), 91);
    // Half of 9 is 4.5, which rounds up to 5.
    EXPECT_EQ(near->health().current(), 95) << "half the hit, rounded";
    EXPECT_EQ(second->health().current(), 95);
    EXPECT_EQ(third->health().current(), 100);
    EXPECT_EQ(far->health().current(), 100);
    EXPECT_EQ(immune->health().current(), 100);
    EXPECT_EQ(RootsNamed("ChainArc"), 2);
    for (auto& r : world->roots()) {
        if (auto* arc = r->GetComponent<Client::Game::ChainArc>()) {
            // Both arcs start at the enemy first struck, 0.9 above its position: the jumps fan out
            // from it and do not run from one victim to the next.
            EXPECT_LT(Engine::Distance(arc->from(), hit->transform()->position() + Engine::Vec3{0, 0.9f, 0}), 0.01f);
        }
    }
    Seconds(0.35);
    EXPECT_EQ(RootsNamed("ChainArc"), 0) << "the arcs flash and go";

    // A chain's jump is no lightning hit of its own: nothing jumps on from `near`.
    EXPECT_EQ(far->health().current(), 100);

    // A bolt that kills still jumps on.
    hit->health().ResetCurrent(5);
    // The share is taken from the full 9 of the hit, not from the 5 health that were left: near
    // loses 5 again, 95 to 90, where half of 5 would have cost it only 3.
    hit->TakeDamage(9, &lightning);
    EXPECT_EQ(hit->state(), Enemy::State::DieTween);
    EXPECT_EQ(near->health().current(), 90);
}

TEST_F(StatusEffectsTest, EarthPushesBackAlongTheRoadStunsAndTheAttackerWalksBackToTheDoor) {
    Effect::Level l;
    l.knockbackDistance = 2;
    l.stunDuration = 0.5f;
    auto& earth = Element(Kind::Knockback, l);
    Enemy* walking = Spawn("walker", {0, 0, 20});
    // Lets it get under way, so that there is a direction of walking to push against.
    Frames(30);
    const Engine::Vec3 was = walking->transform()->position();
    walking->TakeDamage(0, &earth);
    Seconds(0.3);
    // Walking to the castle lowers z, so the push raises it. At 0.3 s the stun of 0.5 s still
    // holds, and no step forward has eaten into the 2 units.
    EXPECT_NEAR(walking->transform()->position().z - was.z, 2, 0.1f) << "back the way it walked";
    // Removed so that only the second walker can affect the castle's health compared below.
    world->Destroy(walking->sceneObject());

    Enemy* e = Spawn("walker", {0, 0, 4});
    WalkToDoor(e);
    ASSERT_EQ(Ai(e)->state(), CastleAttackerAiBehaviour::State::AttackDoor);
    // Where the attacker stands while striking, not the position of the door itself.
    const Engine::Vec3 door = e->transform()->position();
    e->TakeDamage(0, &earth);
    EXPECT_TRUE(e->statusEffects()->stunned());
    EXPECT_FLOAT_EQ(AgentFactor(e), 0);
    EXPECT_TRUE(Emitting(e, "Daze"));
    auto* model = e->sceneObject()->FindChild("Model")->transform();
    // Euler angles are read back between 0 and 360, so a backward tilt of kStaggerDegrees appears
    // as 360 less that amount.
    EXPECT_NEAR(model->localEulerAngles().x, 360 - StatusEffects::kStaggerDegrees, 0.1f) << "it staggers back";
    Seconds(0.3);
    const Engine::Vec3 pushed = e->transform()->position();
    EXPECT_NEAR(pushed.z - door.z, 2, 0.05f) << "away from the castle, along the road";
    EXPECT_NEAR(pushed.x, door.x, 0.1f);
    const int health = castle->health().current();
    // Adds up to about 0.45 s since the hit, just short of the end of the stun.
    Seconds(0.15);
    EXPECT_LT(Engine::Distance(e->transform()->position(), pushed), 1e-3f) << "stunned, it stands";
    EXPECT_EQ(castle->health().current(), health);
    // Long enough for the stun to run out, the walk of 2 units back and the return to attacking.
    Seconds(1.5);
    EXPECT_FALSE(e->statusEffects()->stunned());
    EXPECT_FALSE(Emitting(e, "Daze"));
    EXPECT_EQ(model->localRotation(), Engine::Quat::identity()) << "upright again";
    EXPECT_EQ(Ai(e)->state(), CastleAttackerAiBehaviour::State::AttackDoor) << "it walked back";
    EXPECT_LT(e->transform()->position().z, pushed.z - 1);
}

TEST_F(StatusEffectsTest, AKnockBackStopsAtTheEdgeOfTheMesh) {
    Effect::Level l;
    // From z 26 the full push would end at 46, far beyond the ground.
    l.knockbackDistance = 20;
    auto& earth = Element(Kind::Knockback, l);
    castle->health().ResetCurrent(0);
    Enemy* e = Spawn("walker", {0, 0, 26});  // the ground ends at z 30
    Frames(2);
    // With the castle at 0 health it does not walk, so its facing is set by hand; the push goes
    // the opposite way, towards +z.
    e->transform()->forward({0, 0, -1});
    Frames(1);
    e->TakeDamage(0, &earth);
    Seconds(0.5);
    auto* agent = e->sceneObject()->GetComponent<Engine::NavAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LE(e->transform()->position().z, 30.01f);
    // With the bound above, this shows that the push is cut short at the edge and not cancelled.
    EXPECT_GT(e->transform()->position().z, 29) << "pushed as far as the mesh goes";
}

TEST_F(StatusEffectsTest, AnEnemyTheElementCannotHurtTakesNoneOfItsEffects) {
    // One level holds strengths for all three kinds tried, so every kind in the loop would have
    // something to show if the block let it through.
    Effect::Level l = ChillLevel();
    l.burnDamagePerSecond = 5;
    l.burnDuration = 2;
    l.knockbackDistance = 2;
    l.stunDuration = 1;
    for (Kind kind : {Kind::Chill, Kind::Burn, Kind::Knockback}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto& element = Element(kind, l);
        Enemy* e = Spawn("walker");
        e->blockDamageSourceAbility().AddSource(&fireModel);
        Frames(10);
        const Engine::Vec3 before = e->transform()->position();
        // Three hits are as many as the freeze needs, so an unblocked chill would have frozen it.
        for (int i = 0; i < 3; ++i) e->TakeDamage(1, &element);
        StatusEffects* s = e->statusEffects();
        EXPECT_EQ(s->chillStacks(), 0);
        EXPECT_FALSE(s->frozen());
        EXPECT_FALSE(s->burning());
        EXPECT_FALSE(s->stunned());
        EXPECT_FLOAT_EQ(AgentFactor(e), 1);
        // The marks are attached only when an effect takes hold, so a blocked hit must not even
        // create them.
        EXPECT_EQ(e->sceneObject()->FindChild("StatusFx"), nullptr) << "no marks shown";
        Frames(10);
        EXPECT_LT(e->transform()->position().z, before.z) << "it walks on towards the castle";
        // Cleared away so that the next kind starts with a fresh enemy.
        world->Destroy(e->sceneObject());
        Frames(1);
    }
}

TEST_F(StatusEffectsTest, ADeathEndsEveryEffectBeforeTheBodyChanges) {
    auto& ice3 = Element(Kind::Chill, ChillLevel(), Tag::Ice);
    Enemy* e = Spawn("walker");
    const Engine::Color plain = BodyColor(e);
    e->TakeDamage(1, &ice3);
    ASSERT_NE(BodyColor(e), plain);
    // Far more than the walker's health. No frame runs before the checks, so the effects must end
    // within this very call.
    e->TakeDamage(100, &noneModel);
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
    EXPECT_EQ(e->statusEffects()->chillStacks(), 0);
    EXPECT_FALSE(Emitting(e, "Frost"));
    // The chill had slowed the animation to 0.7; it must be back at full speed for the death to
    // play out.
    EXPECT_EQ(AnimSpeed(e), 1) << "it sinks at its own pace";
}

}  // namespace
