/*
 * Checks the weapon rules on a complete player: how the container stores, selects and replaces
 * weapons, how guns launch projectiles and reload, how far the aiming ray reaches, and how a
 * simple periodic shooter keeps time. Weapons are added for a skill, which then appears as the
 * gun's source. Tests that need the ordinary firing state call StartBattle first, then hold the
 * pointer and run frames; the others work on the container or the connector directly. Shots are
 * counted by a listener apart from the projectiles, since one can occur without the other.
 */
#include "PlayerFixture.h"

#include <stdexcept>

#include "game/player/PlayerWeaponConnector.h"
#include "game/player/ShotBehaviour.h"

namespace PlayerTesting {
namespace {

using Client::PlayerWeapon::PlayerWeaponConnector;

// Reading or replacing by a bad index throws, while choosing a bad index as current is ignored.
// Adding weapons chooses none, so the current id stays -1 and the current skill null until a valid
// id is set.
TEST_F(PlayerFixture, ContainerIndicesAndTheCurrentWeaponRules) {
    auto& container = player->weaponContainer();
    container.AddWeapon(&ice);
    container.AddWeapon(&fire);
    EXPECT_EQ(container.count(), 2);
    EXPECT_EQ(container.GetCurrentWeaponSkill(), nullptr);
    EXPECT_THROW(container.GetWeapon(2), std::out_of_range);
    EXPECT_THROW(container.GetWeaponSkill(-1), std::out_of_range);
    EXPECT_THROW(container.ReplaceWeapon(5, &ice, 0), std::out_of_range);
    // The last argument picks one of the skill's weapon templates, so it has a range of its own
    // besides the slot index.
    EXPECT_THROW(container.ReplaceWeapon(0, &ice, 1), std::out_of_range) << "ice has one template";

    for (int ignored : {-1, 2}) {
        container.currentWeaponId(ignored);
        EXPECT_EQ(container.currentWeaponId(), -1) << ignored;
    }
    container.currentWeaponId(1);
    EXPECT_EQ(container.GetCurrentWeaponSkill(), &fire);
    EXPECT_EQ(Gun(0)->source(), &ice);
    // A weapon hangs under the connector and therefore turns with the aim.
    EXPECT_EQ(Gun(0)->sceneObject()->parent(), playerObject->Find("CameraPivot/Connector"));
}

// A template that loads but holds no weapon must not leave a gap: the next weapon takes index 0.
// In a replacement the new weapon has to prove usable before the old one is given up.
TEST_F(PlayerFixture, AnElementWithoutAWeaponIsLoggedAndLeftOut) {
    Write(dir / "templates/empty.json", R"({"objects": [{"name": "Nothing"}]})");
    SkillConfig config;
    config.maxLevel = 1;
    config.playerWeaponTemplates = {TemplateRef(Content::LoadTemplate("templates/empty.json"))};
    SkillModel broken;
    broken.Init(&config);
    auto& container = player->weaponContainer();
    container.AddWeapon(&broken);
    container.AddWeapon(&ice);
    EXPECT_EQ(container.count(), 1);
    EXPECT_EQ(container.GetWeaponSkill(0), &ice);
    EXPECT_TRUE(Log::Contains("WeaponContainer: no weapon", LogLevel::Error));

    container.ReplaceWeapon(0, &broken, 0);
    EXPECT_EQ(container.GetWeaponSkill(0), &ice) << "the old weapon stays";
    // Removal may take until the next frame to show, so the old weapon is looked up again after
    // one.
    world.Frame(kDt);
    EXPECT_NE(container.GetWeapon(0), nullptr);
}

// StartBattle is left out on purpose. Being allowed to fire is not enough; with the current id at
// -1 there is no gun to fire.
TEST_F(PlayerFixture, NoWeaponFiresBeforeOneIsChosen) {
    player->weaponContainer().AddWeapon(&ice);
    shared.playerNeedIdle = false;
    // Shown already, so showing it again keeps its "nothing chosen" slot instead of resetting to 0.
    widget->sceneObject()->SetActive(true);
    widget->currentSlotId(-1);
    Hold();
    Frames(5);
    EXPECT_TRUE(player->canFire());
    EXPECT_EQ(player->weaponContainer().currentWeaponId(), -1);
    EXPECT_TRUE(shots.frames.empty());
}

TEST_F(PlayerFixture, ReplacingAWeaponDestroysTheOldOneAndRefreshesTheIcons) {
    StartBattle();
    GunWeapon* old = Gun(1);
    // The reference turns false once the object is gone, so it can be tested after the
    // destruction, which the raw pointer could not.
    Ref<SceneObject> oldObject(old->sceneObject());
    player->weaponContainer().ReplaceWeapon(1, &fire, 1);
    world.Frame(kDt);
    EXPECT_FALSE(oldObject);
    // Template 1 of the fire skill builds an object called IceGun. Object name and source thus
    // differ, which shows that the template index and the skill are both used.
    EXPECT_EQ(Gun(1)->sceneObject()->name(), "IceGun");
    EXPECT_EQ(Gun(1)->source(), &fire);
    auto* icon = widget->GetSlot(1)->GetChild(2)->sceneObject()->GetComponent<Image>();
    EXPECT_EQ(icon->sprite(), "icons/fire");
    EXPECT_FALSE(widget->GetSlot(2)->sceneObject()->activeSelf()) << "two weapons, two slots";
}

// With the target off the aiming ray meets nothing, so the projectile gets a plain forward
// velocity.
TEST_F(PlayerFixture, AMissedAimLaunchesStraightAtTwentyUnitsPerSecond) {
    target->SetActive(false);
    StartBattle();
    Hold();
    world.Frame(kDt);
    Client::Weapon::Projectile* p = nullptr;
    for (auto& r : world.roots())
        if (auto* q = r->GetComponent<Client::Weapon::Projectile>()) p = q;
    ASSERT_NE(p, nullptr);
    // Fired after this frame's updates: it has not moved yet.
    EXPECT_NEAR(p->velocity().z, 20, 1e-4f);
    EXPECT_NEAR(p->velocity().y, 0, 1e-4f);
    world.Frame(kDt);
    EXPECT_NEAR(p->velocity().y, -9.81f * kDt, 1e-4f) << "and falls under its gravity";
}

// The clip and the shot event do not depend on a projectile being created: a template without one
// still costs a shot and is announced.
TEST_F(PlayerFixture, AGunWithoutProjectileSpendsTheShotAndStillSendsTheMessage) {
    Write(dir / "templates/empty.json", R"({"objects": [{"name": "Nothing"}]})");
    StartBattle();
    Gun(0)->projectileTemplate(TemplateRef(Content::LoadTemplate("templates/empty.json")));
    Hold();
    world.Frame(kDt);
    EXPECT_EQ(Gun(0)->weaponData().clipAmount, 9);
    EXPECT_EQ(shots.frames.size(), 1u);
    EXPECT_EQ(Projectiles(), 0);
}

// The clip and the reload flag are restored by different paths. Switching the gun on refills the
// clip to 4 at once, but the flag stays as the interrupted reload left it.
TEST_F(PlayerFixture, SwitchingAGunOffMidReloadKeepsTheReloadFlagUntilTheNextReloadEnds) {
    StartBattle();
    widget->OnClick(widget->GetSlot(1));  // fire: 4 shots, 0.1 s apart, 0.5 s reload
    Hold();
    while (!Gun(1)->isCooldown()) world.Frame(kDt);
    // Released before the gun is switched off, so that no further shot changes the clip when it
    // comes back.
    Release();
    SceneObject* gun = Gun(1)->sceneObject();
    gun->SetActive(false);
    Frames(60);
    EXPECT_TRUE(Gun(1)->isCooldown()) << "the stopped routine never finished its reload";
    gun->SetActive(true);
    EXPECT_EQ(Gun(1)->weaponData().clipAmount, 4) << "switched on again: a full clip";
    EXPECT_TRUE(Gun(1)->isCooldown());
}

TEST_F(PlayerFixture, TheAimingRayReachesTwoHundredUnits) {
    auto* connector = playerObject->Find("CameraPivot/Connector")->GetComponent<PlayerWeaponConnector>();
    RaycastHit hit;
    struct Case {
        float z;
        bool found;
    };
    // The near faces stand at z = 199 and z = 201, one on each side of the 200 unit limit.
    for (Case c : {Case{199.5f, true}, Case{201.5f, false}}) {
        target->transform()->position({0, 1.5f, c.z});  // near face half a unit closer
        EXPECT_EQ(connector->RaycastForProjectilePoint(hit), c.found) << c.z;
    }
}

// The event still reaches other listeners; the switched-off hand does not set its "shot" flag.
TEST_F(PlayerFixture, AShotWithTheHandSwitchedOffIsDroppedSilently) {
    auto* connector = playerObject->Find("CameraPivot/Connector")->GetComponent<PlayerWeaponConnector>();
    connector->SendShotMessage();
    EXPECT_EQ(shots.frames.size(), 1u) << "only the test's own listener";
    EXPECT_FALSE(hand->GetBool("shot"));
}

TEST_F(PlayerFixture, ThePeriodicShooterLaunchesOncePerPeriodWhileHeld) {
    // Not part of the world, so the step helper has to call Run itself after each frame.
    Client::PlayerWeapon::ShotBehaviour shooter;  // defaults: every second at 10 units per second
    SceneObject* point = world.CreateObject("ShotPoint");
    shooter.shotPoint(point->transform());
    shooter.projectileTemplate(TemplateRef(Content::LoadTemplate("templates/projectile.json")));
    shooter.enabled(true);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Frame(kDt);
            shooter.Run();
        }
    };
    Hold();
    step(60);
    EXPECT_EQ(Projectiles(), 0) << "one second held is not yet more than the period";
    step(2);
    EXPECT_EQ(Projectiles(), 1);
    step(60);
    EXPECT_EQ(Projectiles(), 2);
    Release();
    // Had the timer kept running while released, these 50 steps and the next 50 would have
    // exceeded the period and launched a third projectile.
    step(50);
    Hold();
    step(50);
    EXPECT_EQ(Projectiles(), 2) << "releasing reset the timer";
}

}  // namespace
}  // namespace PlayerTesting
