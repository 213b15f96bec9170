/*
 * Runs enemies through their whole life on a small battlefield: spawning, the walk to the castle
 * door, the blows there, damage, immunity, the different deaths and their effect on winning. Later
 * tests release enemies from spawn points in timed waves and check what is refused at load.
 * Templates are written as files by the tests or the base fixture, and time moves only through
 * Frames. Results are read from the enemy, from the castle, from root objects found by name, and
 * from an event on the castle that asks whether the battle may be won. A rewritten template is
 * seen only after the template cache is cleared, and waves need the play command.
 */
#include <algorithm>
#include <vector>

#include "BattlefieldFixture.h"
#include "engine/animation/Animator.h"
#include "engine/fx/FilledBar.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ui/Image.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "framework/SharedObject.h"
#include "game/battlefield/AnimAttackEvent.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/CharacterAnimEventRouter.h"
#include "game/battlefield/CrownEnemyModel.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/battlefield/HealthBar_InstanceCanvas.h"
#include "game/services/PlayerNeedWin.h"
#include "game/battlefield/CharacterIconsList.h"
#include "game/battlefield/WorldTweenLabel.h"

using Client::EnemyBehaviours::CastleAttackerAiBehaviour;
using Client::Game::Enemy;
using AiState = CastleAttackerAiBehaviour::State;

namespace {

class EnemyTest : public BattlefieldFixture {
protected:
    // What the battle's check would find right now.
    bool WinPollPasses() {
        // The event gets this one object by reference, so a listener can veto by changing its
        // value. With no enemy and no waiting wave the value comes back true.
        Client::PlayerNeedWin data;
        world->Find("Castle")->GetComponent<SharedObject>()->GetExternalEvent<Client::PlayerNeedWin>().InvokeRef(data);
        return data.value;
    }
    // Gives null for an enemy with a different AI or none. WalkToDoor and the tests use the result
    // directly, so they pass only enemies that attack the castle.
    static CastleAttackerAiBehaviour* Ai(Enemy* e) { return dynamic_cast<CastleAttackerAiBehaviour*>(e->aiBehaviour()); }
    // Gives the texts of the labels still in the world, in the order of the roots. Labels that
    // have already gone are not listed.
    std::vector<std::string> LabelTexts() const {
        std::vector<std::string> out;
        for (auto& r : world->roots())
            if (r->name() == "HitLabel") out.push_back(r->GetComponentInChildren<Engine::Text>()->text());
        return out;
    }
    // Frames until the enemy stands at the door (or the limit).
    void WalkToDoor(Enemy* e, int limit = 600) {
        // Reaching the limit is not reported, so a test that depends on the enemy standing at the
        // door checks the state afterwards.
        for (int i = 0; i < limit && Ai(e)->state() != AiState::AttackDoor; ++i) Frames(1);
    }
};

TEST_F(EnemyTest, AHitOf5On3LeftShowsMinus3AndKillsOnceLaterHitsShowNothing) {
    Enemy* e = Spawn("walker");
    ASSERT_NE(e, nullptr);
    e->TakeDamage(7, nullptr);
    EXPECT_EQ(LabelTexts(), std::vector<std::string>{"-7"});
    Frames(30);  // past the time in which hits add up on one number
    // The first hit left 10 - 7 = 3. This one can take only those 3, and the label shows what was
    // taken, not the 5 that were dealt.
    e->TakeDamage(5, &noneModel);
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"-7", "-3"}));
    // A second hit in the same frame, from another element, removes nothing and changes no death.
    e->TakeDamage(5, &fireModel);
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
    // Still two labels and no shatter: once dying, the enemy keeps the death chosen by the killing
    // hit.
    EXPECT_EQ(LabelTexts().size(), 2u);
    EXPECT_EQ(RootsNamed("FireShatter"), 0);
    // The labels go after 1.5 s, the sunk body after 2 s.
    Frames(95);
    // 95 frames are about 1.58 s, past the labels' 1.5 s but short of the body's 2 s.
    EXPECT_EQ(LabelTexts().size(), 0u);
    EXPECT_EQ(RootsNamed("Walker"), 1);
    // Brings the total to 125 frames, about 2.08 s after the killing hit.
    Frames(30);
    EXPECT_EQ(RootsNamed("Walker"), 0);
}

TEST_F(EnemyTest, TheKillingElementChoosesTheDeath) {
    struct Case {
        const char* name;
        Engine::Object* source;
        Enemy::State death;
        const char* shatter;  // root name of the copy the effects service makes, or null
    };
    // An object that is no element at all, to show that a source of another type falls back to the
    // ordinary death.
    Engine::Object plain;
    const Case cases[] = {{"fire", &fireModel, Enemy::State::DieFire, "FireShatter"},
                          {"ice", &iceModel, Enemy::State::DieIce, "IceShatter"},
                          {"element tagged None", &noneModel, Enemy::State::DieTween, nullptr},
                          {"not an element", &plain, Enemy::State::DieTween, nullptr},
                          {"no source", nullptr, Enemy::State::DieTween, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = Spawn("walker");
        auto* agent = e->sceneObject()->GetComponent<Engine::NavAgent>();
        // The hit equals the walker's full health of 10, so the killing hit and its source are the
        // same in every case.
        e->TakeDamage(10, c.source);
        EXPECT_EQ(e->state(), c.death);
        // Agent and collider are switched off within the hit itself, before any frame runs, so the
        // dying body no longer walks or collides.
        EXPECT_FALSE(agent->enabled());
        EXPECT_FALSE(e->sceneObject()->GetComponent<Engine::Collider>()->enabled());
        bool shatter = c.death != Enemy::State::DieTween;
        // A death by fire or ice hides the model, because the shatter copy takes its place. The
        // ordinary death keeps the model visible while it sinks.
        EXPECT_EQ(world->Find(std::string(e->sceneObject()->name()) + "/Model")->activeSelf(), !shatter);
        if (c.shatter) {
            EXPECT_EQ(RootsNamed(c.shatter), 1);
        }
        Frames(1);
        // The body and the shatter copy would outlast this case, so both are removed to let the
        // next one count from zero.
        Engine::Destroy(e->sceneObject());
        for (auto& r : world->roots())
            if (r->name() == "FireShatter" || r->name() == "IceShatter") Engine::Destroy(r.get());
        Frames(1);
    }
}

TEST_F(EnemyTest, AHitOf0ShowsNoLabelButKillsAnEnemyAlreadyAt0) {
    Enemy* e = Spawn("walker");
    // Setting the health to 0 does not kill by itself. Death is decided when a hit arrives, even
    // one of 0.
    e->health().ResetCurrent(0);
    e->TakeDamage(0, nullptr);
    EXPECT_TRUE(LabelTexts().empty());
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
    e->Kill();  // a dying enemy does not die again
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
}

TEST_F(EnemyTest, AResistantEnemyTakesHitsOnlyFromItsElementAndShowsItsIcon) {
    Enemy* e = Spawn("walker");
    auto& filter = e->blockDamageSourceAbility();
    EXPECT_FALSE(filter.NeedIgnoreDamage(nullptr));  // nothing registered: everything hurts
    // With the first source added the filter turns round: from now on only the added elements
    // hurt, and every other source is blocked, including no source at all.
    filter.AddSource(&iceModel);
    for (Engine::Object* source : {static_cast<Engine::Object*>(&fireModel), static_cast<Engine::Object*>(&noneModel),
                                   static_cast<Engine::Object*>(nullptr)}) {
        e->TakeDamage(10, source);
        EXPECT_EQ(e->health().current(), 10);
    }
    EXPECT_EQ(LabelTexts(), std::vector<std::string>{"IMMUNE"});  // three blocked hits in one frame: one cue
    // Blocked hits leave the health at 10 and do not disturb the enemy's state.
    EXPECT_EQ(e->state(), Enemy::State::Default);
    auto* icons = e->sceneObject()->GetComponentInChildren<Client::Ui::CharacterIconsList>();
    ASSERT_NE(icons, nullptr);
    // The icons hang 2.5 above the enemy's origin.
    EXPECT_NEAR(icons->transform()->localPosition().y, 2.5f, 1e-5f);
    filter.AddSource(&iceModel);  // twice: two icons, the same filter
    ASSERT_EQ(icons->sceneObject()->childCount(), 2);
    // Each icon is a child of the list, and its picture sits on that child's own first child.
    EXPECT_EQ(icons->sceneObject()->GetChild(1)->GetChild(0)->GetComponent<Engine::Image>()->sprite(), "icons/ice");
    e->TakeDamage(10, &iceModel);
    EXPECT_EQ(e->state(), Enemy::State::DieIce);
    // The icon list is hidden as soon as the enemy starts to die.
    EXPECT_FALSE(icons->sceneObject()->activeSelf());
}

TEST_F(EnemyTest, ALivingEnemyVetoesTheWinAndADyingOneNoLonger) {
    EXPECT_TRUE(WinPollPasses());
    Enemy* e = Spawn("walker");
    // The veto holds from the moment of spawning, before the enemy has run a single frame.
    EXPECT_FALSE(WinPollPasses());
    e->TakeDamage(10, &iceModel);
    // No frame passes between the hit and this question, so the veto ends with the change of state
    // and not with the removal of the body.
    EXPECT_TRUE(WinPollPasses()) << "the body is still there, falling apart";
    EXPECT_EQ(RootsNamed("Walker"), 1);
}

TEST_F(EnemyTest, TheHealthBarShowsFullAtFirstFollowsHitsAndHidesAt0) {
    Enemy* e = Spawn("walker");
    auto* bar = e->sceneObject()->GetComponentInChildren<Client::Game::HealthBar_InstanceCanvas>();
    Engine::FilledBar* drawn = bar->barImage.get();
    // The bar keeps its own fill value apart from the image that is drawn, so the checks below
    // read both.
    ASSERT_NE(drawn, nullptr);
    drawn->fillAmount(0.25f);  // what the template held is overwritten on the first frame
    Frames(1);
    EXPECT_TRUE(bar->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(drawn->fillAmount(), 1.0f);
    e->TakeDamage(4, nullptr);
    // The bar follows a hit in the next frame: 10 - 4 = 6 of 10 gives 0.6.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(drawn->fillAmount(), 0.6f);
    e->TakeDamage(6, nullptr);
    // At 0 the bar is hidden by the hit itself, without waiting for a frame.
    EXPECT_FALSE(bar->sceneObject()->activeSelf());
}

TEST_F(EnemyTest, TheHealthBarFacesTheCameraAfterTheEnemyHasTurned) {
    Enemy* e = Spawn("walker", {4, 0, 20});
    auto* bar = e->sceneObject()->GetComponentInChildren<Client::Game::HealthBar_InstanceCanvas>();
    auto* camera = world->Find("Camera")->transform();
    // Turns the camera away from identity, so a bar that merely kept its own rotation would fail.
    camera->rotation(Engine::Quat::Euler(20, 10, 0));
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Compares world rotations every frame. The bar is a child of the enemy and would
        // otherwise turn along with it.
        ASSERT_LT(Engine::Angle(bar->transform()->rotation(), camera->rotation()), 0.01f) << "frame " << i;
    }
    // Without this the loop could pass simply because the enemy never turned.
    EXPECT_GT(Engine::Angle(e->transform()->rotation(), Engine::Quat::identity()), 1.0f) << "the walker turned on its way";
}

TEST_F(EnemyTest, AnEnemyWalksToTheDoorAndStrikesItOnEachSwing) {
    Enemy* e = Spawn("walker");
    Frames(1);
    EXPECT_EQ(Ai(e)->state(), AiState::WalkToDoor);
    WalkToDoor(e);
    ASSERT_EQ(Ai(e)->state(), AiState::AttackDoor);
    EXPECT_LT(e->transform()->position().z, 3.0f);
    // Arriving costs the castle nothing. Damage comes only with a swing.
    EXPECT_EQ(castle->health().current(), 100);
    // 90 frames are 1.5 s and so include both swings: 100 - 2 * 4 = 92.
    Frames(90);  // swings land 0.4 s and 1.4 s into the attack
    EXPECT_EQ(castle->health().current(), 92);
}

TEST_F(EnemyTest, AttackEventsAfterTheAiIsSwitchedOffDoNothing) {
    Enemy* e = Spawn("walker");
    auto* router = e->sceneObject()->GetComponentInChildren<Client::Game::CharacterAnimEventRouter>();
    // Calls the animation's event by hand before the enemy has walked anywhere. The strike still
    // lands, since the handler does not look at the state: 100 - 4 = 96.
    router->OnAnimAttack();
    EXPECT_EQ(castle->health().current(), 96);  // switched on: any state strikes
    e->sceneObject()->SetActive(false);
    // The object is inactive now, so the same event must leave the castle at 96.
    router->OnAnimAttack();
    EXPECT_EQ(castle->health().current(), 96);
    e->sceneObject()->SetActive(true);  // back alive, from Idle
    EXPECT_EQ(e->state(), Enemy::State::Default);
    EXPECT_EQ(Ai(e)->state(), AiState::Idle);
    // Kills the walker, which switches the AI off in a second way. The event must again do
    // nothing.
    e->TakeDamage(10, nullptr);
    router->OnAnimAttack();
    EXPECT_EQ(castle->health().current(), 96);
}

TEST_F(EnemyTest, AnEnemyThatDiesAtTheDoorDealsItsDamageOnce) {
    Enemy* e = Spawn("bomber");
    auto* camera = world->Find("Camera")->transform();
    // The bomber dies on reaching the door, so its death and its single blow of 15 both fall
    // within this walk: 100 - 15 = 85.
    WalkToDoor(e);
    EXPECT_EQ(e->state(), Enemy::State::DieTween);
    EXPECT_EQ(castle->health().current(), 85);
    EXPECT_NE(camera->localRotation(), Engine::Quat::identity()) << "the blow shakes the camera";
    // Long enough for a later swing to land if dying had not ended the attack.
    Frames(100);
    EXPECT_EQ(castle->health().current(), 85);
}

TEST_F(EnemyTest, ACastleAt0StopsEveryAttackerAndANewEnemyStaysIdle) {
    Enemy* walking = Spawn("walker", {0, 0, 25});
    Enemy* attacking = Spawn("walker", {3, 0, 12});
    // Starts much nearer to the door than the other walker, which is therefore still on its way
    // when this one arrives.
    WalkToDoor(attacking);
    ASSERT_EQ(Ai(walking)->state(), AiState::WalkToDoor);
    // No blow is dealt. The attackers have to notice the castle's health themselves in the next
    // frame.
    castle->health().ResetCurrent(0);
    Frames(1);
    EXPECT_EQ(Ai(walking)->state(), AiState::Idle);
    EXPECT_EQ(Ai(attacking)->state(), AiState::Idle);
    Enemy* fresh = Spawn("walker");
    Frames(60);
    EXPECT_EQ(Ai(fresh)->state(), AiState::Idle);
    // Staying idle also means never having asked for a path.
    EXPECT_FALSE(fresh->sceneObject()->GetComponent<Engine::NavAgent>()->hasPath());
}

TEST_F(EnemyTest, ACrownEnemyShattersWithNoMeshAndIgnoresAttack) {
    Enemy* e = Spawn("crown");
    auto* model = e->sceneObject()->GetComponentInChildren<Client::Game::CrownEnemyModel>();
    auto* a = world->Find("Crown/Model/A")->GetComponent<Engine::Animator>();
    // Asking the crown's model to attack must not reach the animators of its characters.
    model->isAttack(true);
    EXPECT_FALSE(a->GetBool("attack"));
    Frames(1);
    // The walk, in contrast, is passed on to the characters within one frame.
    EXPECT_TRUE(a->GetBool("walk"));
    e->TakeDamage(10, &fireModel);
    ASSERT_EQ(RootsNamed("FireShatter"), 1);
    // Dying clears the walk flag, although the model is replaced by the shatter copy.
    EXPECT_FALSE(a->GetBool("walk"));
    // One frame more than 10 s at 60 frames a second.
    Frames(601);
    EXPECT_EQ(RootsNamed("FireShatter"), 0) << "the shatter goes after 10 s";
}

// ---- what an enemy needs

TEST_F(EnemyTest, AnEnemyLackingWhatItsAiNeedsIsRefusedAtLoadWithFileAndPointer) {
    // A child with the expected name but without a model component, so the name alone does not
    // satisfy the check.
    const std::string plainChild = R"({"name": "Model"})";
    std::string noAgent = EnemyTemplate("NoAgent", R"("_damage": 1)", DefaultModel());
    const std::string agentRef = R"("_navAgent": {"ref": "enemy", "component": "NavAgent"},)";
    // Cuts the agent reference out of an otherwise complete template. The text must match the
    // fixture's template exactly, or erase throws when find comes back empty-handed.
    noAgent.erase(noAgent.find(agentRef), agentRef.size());
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // the start of what the error says was expected; null: it loads
    };
    const Case cases[] = {
        {"no model child", EnemyTemplate("NoModel", R"("_damage": 1)", plainChild), "an enemy model component"},
        {"no agent named", noAgent, "a NavAgent on the enemy"},
        {"no model, but no AI either",
         std::string(R"({"objects": [{"name": "Idle", "components": [{"type": "Enemy"}]}]})"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("templates/case.json", c.text);
        // Every case rewrites the same file, so without this the template of the case before would
        // be used again.
        Engine::Content::ClearTemplateCache();
        if (!c.expected) {
            EXPECT_NO_THROW(Template("case"));
            continue;
        }
        try {
            Template("case");
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.file(), "templates/case.json");
            // The pointer names the second component of the first object, the place where the need
            // was not met.
            EXPECT_EQ(e.pointer(), "/objects/0/components/1");
            // rfind with position 0 can match only at the very start, so this tests a prefix and
            // leaves the rest of the message open.
            EXPECT_EQ(e.expected().rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

TEST_F(EnemyTest, AnAttackerMadeInCodeWithoutAgentOrModelIsRemovedWithALogLineInsteadOfCrashing) {
    // The template is inactive, so the Enemy added below can be given its AI before anything on
    // the object starts to run.
    Write("templates/bare.json", R"({"objects": [{"name": "Bare", "active": false, "components": [
        {"type": "NavAgent", "height": 1.5}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.5}]}]})");
    auto* o = Engine::Instantiate(Template("bare"), {0, 0, 12}, Engine::Quat::identity());
    ASSERT_NE(o, nullptr);
    // Shows that nothing vetoed beforehand, so the same answer at the end is about the removed
    // enemy.
    ASSERT_TRUE(WinPollPasses());
    auto* e = o->AddComponent<Enemy>();
    e->SetAiBehavioutCastleAttacker();
    // Only now does the enemy start with an AI whose needs are not met. It is then logged and
    // removed within the three frames.
    o->SetActive(true);
    Frames(3);
    EXPECT_EQ(RootsNamed("Bare"), 0);
    EXPECT_TRUE(Engine::Log::Contains("enemy \"Bare\" is removed: it needs a NavAgent on the enemy", Engine::LogLevel::Error));
    EXPECT_TRUE(WinPollPasses()) << "a removed enemy vetoes nothing";
}

// ---- spawn points

class WavePointTest : public EnemyTest {
protected:
    // Writes the given wave entries straight into a JSON array, so the text must be valid there.
    // An empty text gives a point without waves.
    Client::Game::EnemyWavePoint* MakePoint(const std::string& waves) {
        Write("templates/point.json", R"({"objects": [{"name": "Point", "position": [0, 0, 20], "components": [
            {"type": "SharedObject"}, {"type": "EnemyWavePoint", "_waves": [)" + waves + "]}]}]}");
        Engine::Content::ClearTemplateCache();
        auto* o = Engine::Instantiate(Template("point"), {0, 0, 20}, Engine::Quat::identity());
        return o->GetComponent<Client::Game::EnemyWavePoint>();
    }
    // Sends the command on the castle's shared object, the same one that answers the win question.
    // The waves' delays are measured from here.
    void Play() {
        world->Find("Castle")->GetComponent<SharedObject>()->GetExternalEvent<Client::SpawnerPlayCmd>().Invoke({});
    }
};

TEST_F(WavePointTest, WavesWithDelays2Then0Then5AreReleasedAt2ThenNextFrameThen5Later) {
    auto* point = MakePoint(R"({"delay": 2, "template": {"template": "templates/rock.json"}, "count": 2},
        {"delay": 0, "template": {"template": "templates/rock.json"}, "count": 1},
        {"delay": 5, "template": {"template": "templates/rock.json"}, "count": 1})");
    Play();
    // The question comes before any frame has run, so the veto is from the point and not from an
    // enemy.
    EXPECT_FALSE(WinPollPasses()) << "pending waves veto with no enemy alive";
    // The time of the first frame that shows each count of rocks.
    const double start = world->time();
    // Indexed by the number of rocks, from 0 to the 2 + 1 + 1 = 4 that come out. -1 means that
    // this number was never seen at the end of a frame.
    std::vector<double> at(5, -1);
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        int n = RootsNamed("Rock");
        if (at[static_cast<std::size_t>(n)] < 0) at[static_cast<std::size_t>(n)] = world->time() - start;
    }
    // Both copies of the first wave appear in the same frame, so the count goes from 0 straight to
    // 2.
    EXPECT_EQ(at[1], -1) << "a wave's copies come out together";
    // A wave can come out only on a frame, so its time may be off by one frame. The factor 1.01
    // allows for rounding.
    EXPECT_NEAR(at[2], 2.0, kDt * 1.01);
    EXPECT_NEAR(at[3] - at[2], kDt, 1e-6) << "a wait of 0 lasts until the next frame";
    // Each delay counts from the wave before it, so the last rock comes about 2 + 5 s after the
    // start, plus one frame for the wait of 0.
    EXPECT_NEAR(at[4] - at[3], 5.0, kDt * 1.01);
    EXPECT_TRUE(point->completed());
    EXPECT_TRUE(WinPollPasses());
}

TEST_F(WavePointTest, ResistanceProbability0NeverAnd1AlwaysAndNoneWithoutElements) {
    struct Case {
        float probability;
        int elements;
        int resistant;  // of 6 copies
    };
    // The third case has a probability of 1 but no elements. There is nothing to be resistant to,
    // so the result must be 0 and not 6.
    const Case cases[] = {{0, 2, 0}, {1, 2, 6}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        // Resistances are drawn from the player's current skills, so each case sets that list
        // before the wave is released.
        sharedData.playerRuntimeSkills.clear();
        if (c.elements > 0) sharedData.playerRuntimeSkills = {&iceModel, &fireModel};
        MakePoint(R"({"delay": 0, "template": {"template": "templates/walker.json"}, "count": 6, "addResistanceProbability": )" +
                  std::to_string(c.probability) + "}");
        Play();
        // One frame is enough, because the delay is 0 and all six copies come out together.
        Frames(1);
        int resistant = 0;
        for (auto& r : world->roots())
            if (auto* e = r->GetComponent<Enemy>()) {
                auto& list = e->blockDamageSourceAbility().list();
                // Adds one for each enemy that was given an element, whichever it was.
                resistant += !list.empty();
                if (!list.empty()) {
                    EXPECT_TRUE(list[0] == &iceModel || list[0] == &fireModel);
                }
                // The copies are removed so that the next case counts only its own six.
                Engine::Destroy(r.get());
            }
        EXPECT_EQ(resistant, c.resistant);
        Frames(1);
    }
}

TEST_F(WavePointTest, APointWithNoWavesCompletesAtOnceAndADeactivatedOneStartsOver) {
    auto* empty = MakePoint("");
    Play();
    // Completion happens within the play command itself, with no frame in between.
    EXPECT_TRUE(empty->completed());
    empty->sceneObject()->SetActive(false);
    empty->sceneObject()->SetActive(true);
    // Switching the point off and on clears its completion, and it vetoes the win again until it
    // is played once more.
    EXPECT_FALSE(empty->completed());
    EXPECT_FALSE(WinPollPasses());
}

TEST_F(WavePointTest, WaveCountsBeyondTheBoundsAreRefusedAtLoad) {
    const std::string rock = R"("template": {"template": "templates/rock.json"})";
    // Builds n equal entries of the given count. The comma goes before each entry but the first,
    // since JSON allows none at the end.
    auto waves = [&](int n, int count) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + R"({"delay": 1, )" + rock + R"(, "count": )" + std::to_string(count) + "}";
        return out;
    };
    struct Case {
        const char* what;
        std::string waves;
        const char* pointer;  // null: it loads
        const char* expected;
    };
    // Two bounds are checked. A single wave may have up to 1000 copies, and the error points at
    // the first count beyond that. All waves together may have up to 10000, and since 11 * 1000 =
    // 11000 is no single wave's doing, that error points at the whole component. The largest int
    // is stopped by the first bound.
    const Case cases[] = {
        {"a wave of 1000", waves(1, 1000), nullptr, nullptr},
        {"a wave of 1001", waves(2, 1001), "/objects/0/components/1/_waves/0/count", "a count from 0 to 1000"},
        {"the largest int", waves(1, 2147483647), "/objects/0/components/1/_waves/0/count", "a count from 0 to 1000"},
        {"10 waves of 1000", waves(10, 1000), nullptr, nullptr},
        {"11 waves of 1000", waves(11, 1000), "/objects/0/components/1", "waves of at most 10000 enemies in all, got 11000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("templates/point.json", R"({"objects": [{"name": "Point", "components": [
            {"type": "SharedObject"}, {"type": "EnemyWavePoint", "_waves": [)" + c.waves + "]}]}]}");
        Engine::Content::ClearTemplateCache();
        if (!c.pointer) {
            EXPECT_NO_THROW(Template("point"));
            continue;
        }
        try {
            Template("point");
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.file(), "templates/point.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            // Looks for the text anywhere in the message, not only at its start.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(WavePointTest, AWaveOf1000ComesOutOverFramesWithinTheBudgetAndKeepsTheNextWavesTime) {
    using Client::Game::EnemyWavePoint;
    auto* point = MakePoint(R"({"delay": 1, "template": {"template": "templates/rock.json"}, "count": 1000},
        {"delay": 2, "template": {"template": "templates/walker.json"}, "count": 1})");
    Play();
    const double start = world->time();
    int rocks = 0, busiest = 0, framesWithRocks = 0;
    double firstRock = -1, walkerAt = -1;
    // 300 frames are 5 s, and the walker is due after about 3 s. The loop ends as soon as it
    // appears.
    for (int i = 0; i < 300 && walkerAt < 0; ++i) {
        Frames(1);
        const int now = RootsNamed("Rock");
        if (now > rocks) {
            if (firstRock < 0) firstRock = world->time() - start;
            // The rise since the last frame is what was made in this one. Its highest value must
            // be exactly the budget, so the budget is both kept and used up.
            busiest = std::max(busiest, now - rocks);
            ++framesWithRocks;
        }
        if (now < 1000) {
            // Asked in every frame until the last rock is out, including those before the first
            // wave begins.
            EXPECT_FALSE(WinPollPasses()) << "a wave still coming out vetoes the win";
        }
        rocks = now;
        if (RootsNamed("Walker") > 0) walkerAt = world->time() - start;
    }
    EXPECT_EQ(rocks, 1000);
    EXPECT_EQ(busiest, EnemyWavePoint::kSpawnsPerFrame);
    // Comes out exactly only while the budget divides 1000 without remainder. Otherwise one more
    // frame would make the rest.
    EXPECT_EQ(framesWithRocks, 1000 / EnemyWavePoint::kSpawnsPerFrame);
    EXPECT_NEAR(firstRock, 1.0, kDt * 1.01);
    // Spreading the rocks over many frames must not push the walker back: it is due 2 s after the
    // first rock, not after the last.
    EXPECT_NEAR(walkerAt - firstRock, 2.0, kDt * 1.01) << "the next delay counts from the wave's first copy";
    EXPECT_TRUE(point->completed());
}

}  // namespace
