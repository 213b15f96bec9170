// The three newer enemies on a real level: the warlord's second phase, its summons and its bar at
// the top of the screen; the harpy flying over the field to the wall, where every weapon reaches
// it; the shaman healing those around it, and nobody once it is down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/SharedLink.h"
#include "game/battlefield/BossEnemy.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/FlyerAiBehaviour.h"
#include "game/battlefield/HealAura.h"
#include "game/damage/SphereDamage.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BossBar.h"

namespace {

using Client::Game::Enemy;
// Puts enemies into the real level01 and steps the world by hand, one sixtieth of a second at a
// time, reading what their components have done. The fixture loads the level and finds the castle;
// a test then places enemies with Spawn, sets their health with HurtTo and lets time pass with
// Seconds. Nothing moves between those calls, so figures read just before a wait can be compared
// exactly with those read after it. Living recognises a kind by its template path, which is why
// Spawn records that path on the enemies it makes.
constexpr double kDt = 1.0 / 60;

class NewEnemiesTest : public QuietGameContentTest {
protected:
    NewEnemiesTest() : QuietGameContentTest("sk-new-enemies") {}
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use castle without
    // checking it for null again.
    void SetUp() override {
        QuietGameContentTest::SetUp();
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(kDt);
        castle = SharedLink::GetLink<Client::Game::Castle>();
        ASSERT_NE(castle, nullptr);
    }
    // Gives null when nothing was instantiated or the root carries no Enemy, so callers check the
    // result before using it.
    Enemy* Spawn(const std::string& kind, Engine::Vec3 at) {
        Engine::TemplateRef t(Engine::Content::LoadTemplate("templates/enemies/" + kind + ".json"));
        Engine::SceneObject* o = Engine::Instantiate(t, at, Engine::Quat::Euler(0, 180, 0));
        auto* enemy = o ? o->GetComponent<Enemy>() : nullptr;
        if (enemy) enemy->templatePath(t.path());
        return enemy;
    }
    // The cast drops a part frame: 0.02 s is 1.2 frames and runs one. Waits are therefore chosen
    // with some room on either side of the moment tested.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kDt); ++i) world->Frame(kDt);
    }
    // Counts roots in the Default state only, so an enemy that is dying but still has its object
    // in the world is left out.
    int Living(const std::string& kind) {
        int n = 0;
        for (auto& r : world->roots())
            if (auto* e = r->GetComponent<Enemy>())
                n += e->state() == Enemy::State::Default && e->templatePath() == "templates/enemies/" + kind + ".json";
        return n;
    }
    // Takes health off without the damage path's labels and sounds getting in the way of the figures.
    static void HurtTo(Enemy& e, int left) { e.health().ResetCurrent(left); }

    Client::Game::Castle* castle = nullptr;
};

}  // namespace

TEST_F(NewEnemiesTest, TheWarlordRagesAtHalfHealthWalksFasterAndCallsRunnersAgainAndAgain) {
    Enemy* boss = Spawn("warlord", {0, 0, 50});
    ASSERT_NE(boss, nullptr);
    auto* rage = boss->sceneObject()->GetComponent<Client::Game::BossEnemy>();
    ASSERT_NE(rage, nullptr);
    Seconds(0.5);
    EXPECT_EQ(Client::Game::BossEnemy::First(), rage);
    const float speed = boss->sceneObject()->GetComponent<Engine::NavAgent>()->speed();
    const int max = boss->health().max();

    // One point above the threshold: a maximum of 100 gives 51, and 101 also gives 51 because the
    // division drops the half. The second phase must not have begun yet.
    HurtTo(*boss, max / 2 + 1);
    Seconds(0.2);
    EXPECT_FALSE(rage->phaseTwo());
    EXPECT_EQ(Living("runner"), 0);

    // Exactly half is already enough to start the phase, and the first runners come with it rather
    // than after an interval.
    HurtTo(*boss, max / 2);
    Seconds(0.2);
    EXPECT_TRUE(rage->phaseTwo());
    ASSERT_GT(rage->summonCount(), 0);
    EXPECT_EQ(Living("runner"), rage->summonCount());
    EXPECT_GT(rage->phaseTwoSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(boss->sceneObject()->GetComponent<Engine::NavAgent>()->speed(), speed * rage->phaseTwoSpeed());
    // With the 0.2 s already run, this stops about 0.3 s short of the interval, so only the first
    // group is out. The 0.7 s that follow pass it by about 0.4 s and bring the second.
    Seconds(rage->summonInterval() - 0.5);
    EXPECT_EQ(rage->summoned(), rage->summonCount());
    Seconds(0.7);
    EXPECT_EQ(rage->summoned(), 2 * rage->summonCount()) << "more after the interval";

    // Both figures are taken before the kill, because rage points into the body and must not be
    // used once that has gone.
    const float interval = rage->summonInterval();
    const int runners = Living("runner");
    boss->Kill();  // its body goes two seconds later, the component with it
    Seconds(0.1);
    // Only 0.1 s after the kill the body is still there, so First has to let go of a boss at its
    // death, not when its object is destroyed.
    EXPECT_EQ(Client::Game::BossEnemy::First(), nullptr);
    Seconds(interval + 1);
    EXPECT_EQ(Living("runner"), runners) << "a dying boss calls nobody";
}

TEST_F(NewEnemiesTest, TheBossBarShowsTheBossesHealthAndRageAndHidesWhenItFalls) {
    Engine::SceneObject* screen = world->Find("game-screen");
    ASSERT_NE(screen, nullptr);
    screen->SetActive(true);
    auto* bar = world->Find("game-screen/BossBar")->GetComponent<Client::Ui::BossBar>();
    ASSERT_NE(bar, nullptr);
    Seconds(0.1);
    EXPECT_FALSE(bar->shown()) << "no boss, no bar";

    Enemy* boss = Spawn("warlord", {0, 0, 50});
    Seconds(0.1);
    EXPECT_TRUE(bar->shown());
    EXPECT_FLOAT_EQ(bar->fill(), 1.0f);
    EXPECT_EQ(bar->title(), "WARLORD");
    // The bar sits at the top of the screen, across most of its width.
    Engine::Vec2 centre;
    ASSERT_TRUE(world->Find("game-screen/BossBar")->GetComponent<Engine::RectTransform>()->ScreenCenter(centre));
    // Screen y grows upwards: on a screen 1080 high the centre must lie above 756.
    EXPECT_GT(centre.y, world->screenSize().y * 0.7f);

    // Multiplying first matters in whole numbers, as 3 / 10 alone would be 0. Being below half
    // health, this also starts the rage that the title shows.
    HurtTo(*boss, boss->health().max() * 3 / 10);
    Seconds(0.1);
    EXPECT_NEAR(bar->fill(), 0.3f, 0.002f);
    EXPECT_EQ(bar->title(), "WARLORD  ENRAGED");

    // The whole remaining health goes through the ordinary damage path, unlike HurtTo, so the boss
    // really dies.
    boss->TakeDamage(boss->health().current(), nullptr);
    Seconds(0.1);
    EXPECT_FALSE(bar->shown());
}

TEST_F(NewEnemiesTest, TheHarpyFliesOverTheFieldToTheWallStrikesItAndEveryWeaponReachesIt) {
    // From the west spawn point: a walker keeps to the road, the harpy cuts straight across.
    const Engine::Vec3 start{-15, 0, 56};
    Enemy* harpy = Spawn("harpy", start);
    ASSERT_NE(harpy, nullptr);
    // Without a NavAgent it is not tied to the walkable mesh; its flyer behaviour carries it.
    EXPECT_EQ(harpy->sceneObject()->GetComponent<Engine::NavAgent>(), nullptr);
    auto* ai = dynamic_cast<Client::EnemyBehaviours::FlyerAiBehaviour*>(harpy->aiBehaviour());
    ASSERT_NE(ai, nullptr);
    const Engine::Vec3 door = castle->transform()->position();
    const float straight = std::hypot(door.x - start.x, door.z - start.z);

    float lowest = 1e9f, seconds = 0;
    bool offRoadMidway = false;
    // The 40 s limit ends the loop for a harpy that never arrives, and the state check after it
    // then fails.
    while (ai->state() != Client::EnemyBehaviours::FlyerAiBehaviour::State::AttackWall && seconds < 40) {
        world->Frame(kDt);
        seconds += static_cast<float>(kDt);
        const Engine::Vec3 p = harpy->transform()->position();
        // The first three seconds are left out because it is spawned on the ground, at y 0, and
        // needs time to climb.
        if (seconds > 3) lowest = std::min(lowest, p.y);
        // Sampled within one unit of half way in z. Were the door at x 0, z 0, the straight line
        // would pass x -7.5 there, clear of the 5 units on each side left to the road.
        if (std::abs(p.z - (start.z + door.z) / 2) < 1) offRoadMidway = std::abs(p.x) > 5;
    }
    ASSERT_EQ(ai->state(), Client::EnemyBehaviours::FlyerAiBehaviour::State::AttackWall);
    // The time for the straight distance at 4.2 units a second, with 30 % to spare: 42 units would
    // allow 13 s.
    EXPECT_LT(seconds, straight / 4.2f * 1.3f) << "about the straight line's time";
    EXPECT_GT(lowest, 0.9f) << "it stays in the air";
    EXPECT_TRUE(offRoadMidway) << "half way it is over the field, not the road";

    const int before = castle->health().current();
    Seconds(3);
    EXPECT_LT(castle->health().current(), before) << "it strikes the wall";

    // Hovering at the wall: the aiming ray from the walkway meets its body, and a blast on the
    // ground below it (the smallest meteor's) reaches it.
    auto* body = harpy->sceneObject()->GetComponent<Engine::Collider>();
    ASSERT_NE(body, nullptr);
    // The collider's centre is local to the harpy, so it is turned into a world position before
    // aiming at it.
    const Engine::Vec3 centre = harpy->transform()->TransformPoint(body->center());
    EXPECT_GT(centre.y, 1.0f);
    const Engine::Vec3 eye{0, 4.6f, 0};
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast(eye, (centre - eye).normalized(), hit, 100));
    // The first thing the ray meets must be the harpy itself, so nothing stands between the
    // walkway and its body.
    EXPECT_EQ(hit.collider->sceneObject(), harpy->sceneObject());
    std::vector<Engine::Collider*> buffer;
    const int health = harpy->health().current();
    const Engine::Vec3 feet = harpy->transform()->position();
    EXPECT_TRUE(Client::Weapon::SphereDamage::Apply({feet.x, 0, feet.z}, 2.4f, Engine::kAllLayers, 5, nullptr, buffer));
    EXPECT_EQ(harpy->health().current(), health - 5);
}

TEST_F(NewEnemiesTest, TheShamanHealsTheWoundedAroundItButNotItselfNorTheFarOnesAndNotOnceDown) {
    // The near knight is about 2.2 units from the shaman, the far one 20.
    Enemy* shaman = Spawn("shaman", {0, 0, 50});
    Enemy* near = Spawn("knight", {2, 0, 51});
    Enemy* far = Spawn("knight", {0, 0, 30});
    ASSERT_TRUE(shaman && near && far);
    auto* aura = shaman->sceneObject()->GetComponent<Client::Game::HealAura>();
    ASSERT_NE(aura, nullptr);
    Seconds(0.1);
    HurtTo(*near, 10);
    HurtTo(*far, 10);
    HurtTo(*shaman, 20);

    // Time for one heal but not two, so the gain must be exactly one amount.
    Seconds(aura->period() + 0.1);
    EXPECT_EQ(near->health().current(), 10 + aura->amount());
    EXPECT_EQ(far->health().current(), 10);
    EXPECT_EQ(shaman->health().current(), 20);

    // Never above the maximum.
    HurtTo(*near, near->health().max() - 1);
    Seconds(aura->period());
    EXPECT_EQ(near->health().current(), near->health().max());

    // Wounded again before the kill, so that a heal would show; two full periods then leave time
    // for one still pending.
    HurtTo(*near, 10);
    shaman->Kill();
    Seconds(aura->period() * 2);
    EXPECT_EQ(near->health().current(), 10);
}
