// The reticle's form and the landing ring, on the game's own player, weapons and effects, over a
// ground box with the fixture's target box ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlayerFixture.h"
#include "engine/core/Time.h"
#include "game/damage/MeteorProjectile.h"
#include "game/damage/SplashDamageArea.h"
#include "game/player/AimPreview.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/Reticle.h"

namespace {

using namespace Engine;
using Client::PlayerWeapon::AimPreview;
using Client::PlayerWeapon::RemoteWeapon;
using Client::Ui::Reticle;
using Client::Weapon::MeteorProjectile;
using Client::Weapon::SplashDamageArea;
using Kind = Reticle::Kind;
using PlayerTesting::kDt;
using Client::Playerr::Player;
using Client::Playerr::Skills::SkillConfig;
using Client::Playerr::Skills::SkillModel;

class AimPreviewTest : public PlayerTesting::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The fixture's player goes; the authored one, with its aim preview and ring, takes its place.
        world.Destroy(playerObject);
        world.Frame(kDt);
        Content::SetRoot(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content");
        for (auto [model, element] : {std::pair{&iceSkill, "ice"}, {&fireSkill, "fire"}, {&lightningSkill, "lightning"},
                                      {&earthSkill, "earth"}})
            model->Init(Content::LoadAsset<SkillConfig>(std::string("assets/skills/") + element + ".json"));
        playerObject = Instantiate(TemplateRef(Content::LoadTemplate("templates/player/player.json")), Vec3{0, 0, 0},
                                   Quat::identity());
        player = playerObject->GetComponent<Player>();
        aim = playerObject->GetComponentInChildren<AimPreview>();
        ring = aim->sceneObject()->Find("LandingRing");
        pivot = playerObject->Find("CameraPivot")->transform();

        ground = world.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->size({200, 1, 200});
        ground->GetComponent<BoxCollider>()->center({0, -0.5f, 0});
        BuildReticle();
    }
    void TearDown() override {
        SharedLink::DelLink(reticle);
        Time::timeScale(1);
        PlayerFixture::TearDown();
    }

    void BuildReticle() {
        SceneObject* r = world.CreateObject("Reticle");
        for (Kind form : Reticle::kForms) world.CreateObject(Reticle::KindName(form), r->transform());
        reticle = r->AddComponent<Reticle>();
        SharedLink::AddLink(reticle);
    }
    // The names of the reticle's forms on show.
    std::string ShownForms() const {
        std::string shown;
        for (Kind form : Reticle::kForms)
            if (reticle->sceneObject()->Find(Reticle::KindName(form))->activeSelf()) shown += Reticle::KindName(form);
        return shown;
    }

    // Carries the elements given, each at its level, and starts the battle.
    void Arm(std::initializer_list<std::pair<SkillModel*, int>> elements) {
        for (auto [model, level] : elements) {
            while (model->levelNumber() < level) model->Upgrade();
            player->weaponContainer().AddWeapon(model);
        }
        shared.playerNeedIdle = false;
        Frames(2);
    }
    bool Landing(Vec3& p) const { return aim->landing(p); }
    template <class T>
    int CountSpawned() const {
        int n = 0;
        for (auto& r : world.roots()) n += r->GetComponent<T>() != nullptr;
        return n;
    }
    template <class T>
    T* Spawned() const {
        for (auto& r : world.roots())
            if (auto* t = r->GetComponent<T>()) return t;
        return nullptr;
    }

    SkillModel iceSkill, fireSkill, lightningSkill, earthSkill;
    AimPreview* aim = nullptr;
    SceneObject* ring = nullptr;
    Transform* pivot = nullptr;
    SceneObject* ground = nullptr;
    Reticle* reticle = nullptr;
};

TEST_F(AimPreviewTest, TheReticleFormFollowsTheCurrentWeapon) {
    Frames(2);
    EXPECT_EQ(aim->kind(), Kind::None) << "no weapon to aim before the battle";
    EXPECT_EQ(ShownForms(), "");
    Arm({{&iceSkill, 1}, {&fireSkill, 1}, {&lightningSkill, 1}});

    struct Case {
        int slot;
        int replaceWithLevel;  // 0: as armed
        Kind kind;
    };
    // Level 2 of ice and fire turns the spray and the gun into weapons that drop on release.
    for (Case c : {Case{0, 0, Kind::Stream}, Case{1, 0, Kind::Bullet}, Case{2, 0, Kind::Wave}, Case{0, 2, Kind::Ground},
                   Case{1, 2, Kind::Ground}}) {
        if (c.replaceWithLevel > 0) {
            SkillModel* element = player->weaponContainer().GetWeaponSkill(c.slot);
            element->Upgrade();
            player->weaponContainer().ReplaceWeapon(c.slot, element, c.replaceWithLevel - 1);
        }
        widget->OnClick(widget->GetSlot(c.slot));
        Frames(2);
        EXPECT_EQ(aim->kind(), c.kind) << "slot " << c.slot;
        EXPECT_EQ(ShownForms(), Reticle::KindName(c.kind)) << "slot " << c.slot;
    }
    shared.playerNeedIdle = true;
    Frames(2);
    EXPECT_EQ(aim->kind(), Kind::None);
    EXPECT_EQ(ShownForms(), "") << "hidden outside the battle";
}

// The ring's centre is where the effect really lands, and its radius the effect's damage radius,
// aiming at the ground ahead and at an enemy (whose foot the effect goes to).
TEST_F(AimPreviewTest, TheRingShowsWhereAndHowWideTheReleasedEffectLands) {
    struct Case {
        int slot;     // fire 2 (a meteor), ice 2 (a splash), earth 3 (a wider meteor)
        float pitch;  // view pitch, degrees down
        float turn;   // a sideways drag, in pixels
    };
    const Case cases[] = {{0, 20, 0}, {0, 0, 0}, {0, 12, 300}, {1, 20, 0}, {1, 0, 0}, {2, 30, -200}};
    for (const Case& c : cases) {
        const std::string label = "slot " + std::to_string(c.slot) + " pitch " + std::to_string(c.pitch) + " turn " + std::to_string(c.turn);
        if (player->weaponContainer().count() == 0) Arm({{&fireSkill, 2}, {&iceSkill, 2}, {&earthSkill, 3}});
        widget->OnClick(widget->GetSlot(c.slot));
        Frames(90);  // any cooldown of the last shot is over
        pivot->localEulerAngles({c.pitch, 0, 0});
        touch->OnDrag({{}, {c.turn, 0}, {}});
        Hold();
        Frames(3);
        Vec3 preview;
        ASSERT_TRUE(Landing(preview)) << label;
        EXPECT_TRUE(ring->activeInHierarchy()) << label;
        EXPECT_NEAR(ring->transform()->position().x, preview.x, 1e-4f) << label;
        EXPECT_NEAR(ring->transform()->position().z, preview.z, 1e-4f) << label;

        Release();
        world.Frame(kDt);
        Vec3 after;
        EXPECT_FALSE(Landing(after) || ring->activeInHierarchy()) << label;
        Vec3 landed;
        float radius = 0;
        if (c.slot != 1) {
            auto* meteor = Spawned<MeteorProjectile>();
            ASSERT_NE(meteor, nullptr) << label;
            radius = meteor->radius();
            Frames(static_cast<int>(MeteorProjectile::kFallDuration / kDt));
            landed = meteor->transform()->position();
        } else {
            auto* splash = Spawned<SplashDamageArea>();
            ASSERT_NE(splash, nullptr) << label;
            radius = splash->radius();
            landed = splash->transform()->position();
        }
        EXPECT_LT((landed - preview).magnitude(), 0.1f) << label;
        EXPECT_NEAR(aim->ringRadius(), radius, 1e-5f) << label;
        EXPECT_NEAR(ring->transform()->localScale().x, radius, 1e-5f) << label;
        EXPECT_GT(radius, 2.0f) << label;
        touch->OnDrag({{}, {-c.turn, 0}, {}});
        Frames(200);  // the effect is gone
    }
}

TEST_F(AimPreviewTest, TheRingGoesOnReleasePauseAndWeaponSwitch) {
    Arm({{&fireSkill, 2}, {&iceSkill, 1}});
    pivot->localEulerAngles({20, 0, 0});
    Vec3 p;
    auto held = [&] {
        Hold();
        Frames(2);
        return Landing(p) && ring->activeInHierarchy();
    };

    ASSERT_TRUE(held());
    Release();
    world.Frame(kDt);
    EXPECT_FALSE(Landing(p) || ring->activeInHierarchy()) << "released";
    EXPECT_EQ(aim->kind(), Kind::Ground);

    Frames(90);
    ASSERT_TRUE(held());
    const int meteors = CountSpawned<MeteorProjectile>();
    Time::timeScale(0);
    world.Frame(kDt);
    EXPECT_FALSE(Landing(p) || ring->activeInHierarchy()) << "paused";
    Release();
    world.Frame(kDt);
    Time::timeScale(1);
    Frames(2);
    EXPECT_EQ(CountSpawned<MeteorProjectile>(), meteors) << "a press held into the pause fires nothing";

    ASSERT_TRUE(held());
    widget->OnClick(widget->GetSlot(1));
    Frames(2);
    EXPECT_FALSE(Landing(p) || ring->activeInHierarchy()) << "switched to the spray";
    EXPECT_EQ(aim->kind(), Kind::Stream);
    Release();
    Frames(2);
}

TEST_F(AimPreviewTest, APressRightAfterTheTapThatEndsAPauseFiresAsUsual) {
    // The tap that closes a card in a pause is let go as the game goes on; a quick hand presses
    // again on the very next frame, with no frame of the finger up in between.
    Arm({{&fireSkill, 2}});
    pivot->localEulerAngles({20, 0, 0});
    Time::timeScale(0);
    Hold();
    world.Frame(kDt);
    Time::timeScale(1);
    Release();
    world.Frame(kDt);
    const int meteors = CountSpawned<MeteorProjectile>();
    Hold();
    Frames(2);
    Vec3 p;
    EXPECT_TRUE(Landing(p)) << "the new press shows its ring";
    Release();
    Frames(2);
    EXPECT_EQ(CountSpawned<MeteorProjectile>(), meteors + 1) << "and fires on its release";
}

}  // namespace
