#include <gtest/gtest.h>

#include "PlayerFixture.h"

#include <filesystem>
#include <string>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/SharedLink.h"
#include "game/flow/SharedData.h"
#include "game/progression/SkillModel.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/damage/DamageTypes.h"
#include "game/damage/Projectile.h"
#include "game/player/GunWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerHandView.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/PlayerTypes.h"
#include "game/progression/SkillConfig.h"

namespace {

using namespace Engine;
using Client::PlayerWeapon::GunWeapon;
using Client::Weapon::Projectile;

const char* const kElements[] = {"ice", "fire", "lightning", "earth"};

// The authored player, guns and projectiles of the game's own content folder.
class PlayerContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterFxTypes();
        RegisterAnimationTypes();
        RegisterUiTypes();
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterDamageTypes();
        Client::RegisterPlayerTypes();
        TypeRegistry::Instance().AddAsset<Client::Playerr::Skills::SkillConfig>("SkillConfig");
        oldRoot = Content::Root();
        Content::SetRoot(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content");
    }
    void TearDown() override { Content::SetRoot(oldRoot); }

    SceneObject* Spawn(const std::string& path) {
        return Instantiate(TemplateRef(Content::LoadTemplate(path)), Vec3{0, 0, 0}, Quat::identity());
    }

    std::filesystem::path oldRoot;
    World world;
};

TEST_F(PlayerContentTest, EveryElementHasThreeGunsWhoseProjectilesGrowStronger) {
    for (const char* element : kElements) {
        float lastSize = 0;
        int lastDamage = 0;
        for (int level = 1; level <= 3; ++level) {
            const std::string name = std::string(element) + "_gun_" + std::to_string(level);
            SceneObject* gun = Spawn("templates/weapons/" + name + ".json");
            auto* weapon = gun->GetComponent<GunWeapon>();
            ASSERT_NE(weapon, nullptr) << name;
            EXPECT_GT(weapon->damage(), lastDamage) << name;
            lastDamage = weapon->damage();

            SceneObject* shot = Spawn("templates/projectiles/" + std::string(element) + "_" + std::to_string(level) + ".json");
            ASSERT_NE(shot->GetComponent<Projectile>(), nullptr) << name;
            auto* mesh = shot->GetComponent<MeshRenderer>();
            ASSERT_NE(mesh, nullptr) << name;
            EXPECT_GT(mesh->meshDescription().radius, lastSize) << name;
            lastSize = mesh->meshDescription().radius;
        }
    }
}

TEST_F(PlayerContentTest, ThePlayerHasItsCameraConnectorHandAndAGlowPerElement) {
    if (!std::filesystem::exists(Content::Root() / "assets/skills/ice.json"))
        GTEST_SKIP() << "the element assets are not authored yet";
    SceneObject* player = Spawn("templates/player/player.json");
    ASSERT_NE(player->GetComponent<Client::Playerr::Player>(), nullptr);
    EXPECT_NE(player->Find("CameraPivot/MainCamera")->GetComponent<Camera>(), nullptr);
    EXPECT_NE(player->Find("CameraPivot/Connector")->GetComponent<Client::PlayerWeapon::PlayerWeaponConnector>(), nullptr);
    SceneObject* hand = player->Find("CameraPivot/Hand");
    auto* view = hand->GetComponent<Client::View::PlayerHandView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->skillFxs().size(), std::size(kElements));
    AnimatorController* controller = hand->GetComponent<Animator>()->controller();
    for (const char* parameter : {"book-open", "change-page", "shot"})
        EXPECT_GE(controller->FindParameter(parameter), 0) << parameter;
    auto* pages = player->Find("CameraPivot/Hand/Book/Pages")->GetComponent<Animator>();
    EXPECT_GE(pages->controller()->FindParameter("change"), 0);
}

TEST_F(PlayerContentTest, TheAuthoredPlayerFiresItsElementsGunAndCastsWithTheHand) {
    Client::SharedData shared;
    SharedLink::AddLink(&shared);
    Client::Playerr::Skills::SkillModel ice;
    ice.Init(Content::LoadAsset<Client::Playerr::Skills::SkillConfig>("assets/skills/ice.json"));
    SceneObject* target = world.CreateObject("Target");
    target->AddComponent<BoxCollider>()->size({6, 6, 1});
    auto* receiver = target->AddComponent<PlayerTesting::DamageReceiver>();

    SceneObject* player = Spawn("templates/player/player.json");
    Transform* connector = player->Find("CameraPivot/Connector")->transform();
    target->transform()->position(connector->position() + connector->forward() * 25);
    auto& container = player->GetComponent<Client::Playerr::Player>()->weaponContainer();
    container.AddWeapon(&ice);
    container.currentWeaponId(0);  // no choice widget in this scene
    shared.playerNeedIdle = false;
    Input::Get().Queue({InputEventType::PointerDown, {10, 10}, {}});
    auto* hand = player->Find("CameraPivot/Hand")->GetComponent<Animator>();
    bool cast = false;
    for (int i = 0; i < 120 && !(cast && receiver->hits > 0); ++i) {
        world.Frame(1.0f / 60);
        cast = cast || hand->currentStateName() == "Shot";
    }
    Input::Get().Queue({InputEventType::PointerUp, {10, 10}, {}});
    SharedLink::DelLink(&shared);
    EXPECT_TRUE(cast) << "the hand played its shot gesture";
    EXPECT_GE(receiver->hits, 1) << "a projectile reached the aimed box";
    EXPECT_EQ(receiver->lastSource, &ice);
    EXPECT_TRUE(player->Find("CameraPivot/Hand/Book/Pages")->activeSelf()) << "the book is open";
}

}  // namespace
