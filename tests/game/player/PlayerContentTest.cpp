/*
 * Loads the game's own skill and player content and checks that it fits together, so a mistake in
 * an authored file shows up as a failing test. SetUp registers the game types and points the
 * content root at the source tree, and the tests then instantiate templates into the world. One
 * test compares the weapons of every element level by level, one looks up the parts the player
 * needs, and the last plays frames until a held pointer has led to a hand gesture and a hit.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"

#include <filesystem>
#include <map>
#include <vector>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/GameTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/SharedLink.h"
#include "game/services/SharedData.h"
#include "game/progression/SkillModel.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/Camera.h"
#include "game/damage/Projectile.h"
#include "game/player/GunWeapon.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"
#include "game/damage/MeteorProjectile.h"
#include "game/damage/SplashDamageArea.h"
#include "game/damage/WaveDamageArea.h"
#include "game/player/Player.h"
#include "game/player/PlayerHandView.h"
#include "game/player/PlayerWeaponConnector.h"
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
        // The types are registered before a test loads anything, because the content files name
        // their components by type.
        Client::RegisterGameTypes();
        // The content root is shared by the whole process, so the old one is kept for TearDown to
        // put back for tests that run later.
        oldRoot = Content::Root();
        Content::SetRoot(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content");
    }
    void TearDown() override { Content::SetRoot(oldRoot); }

    // Places a fresh copy of a template at the origin, unrotated. The path is relative to the
    // content root set in SetUp.
    SceneObject* Spawn(const std::string& path) {
        return Instantiate(TemplateRef(Content::LoadTemplate(path)), Vec3{0, 0, 0}, Quat::identity());
    }

    std::filesystem::path oldRoot;
    World world;
};

// What a weapon template amounts to: its kind, the damage of one blow and a measure of how big it
// looks (a shot's ball, a meteor's rock, a splash's or meteor's radius, a wave's length).
struct WeaponLook {
    std::string kind;
    int damage = 0;
    float size = 0;
};

TEST_F(PlayerContentTest, EveryElementPlaysItsOwnKindsAndEachLevelHitsHarderAndLooksBigger) {
    const std::map<std::string, std::vector<std::string>> kinds{{"fire", {"gun", "meteor", "meteor"}},
                                                                {"ice", {"spray", "splash", "splash"}},
                                                                {"lightning", {"wave", "wave", "wave"}},
                                                                {"earth", {"gun", "meteor", "meteor"}}};
    for (const char* element : kElements) {
        auto* config = Content::LoadAsset<Client::Playerr::Skills::SkillConfig>(std::string("assets/skills/") + element + ".json");
        // An assertion and not an expectation, since the loop below indexes three templates and
        // would run past the end of a shorter list.
        ASSERT_EQ(config->playerWeaponTemplates.size(), 3u) << element;
        // Starts with damage 0 and an empty kind, so level 1 must do more than 0 damage but has no
        // size to beat.
        WeaponLook last;
        for (int level = 0; level < 3; ++level) {
            SceneObject* weapon = Instantiate(config->playerWeaponTemplates[static_cast<std::size_t>(level)], Vec3{}, Quat::identity());
            WeaponLook look;
            SceneObject* effect = nullptr;
            // The component found on the weapon decides the branch. A gun's size is not on the
            // weapon itself, so its projectile is spawned as well and the mesh radius is read from
            // there.
            if (auto* gun = weapon->GetComponent<GunWeapon>()) {
                look = {"gun", gun->damage(), 0};
                effect = Spawn(gun->projectileTemplate().path());
                look.size = effect->GetComponent<MeshRenderer>()->meshDescription().radius;
            } else if (auto* spray = weapon->GetComponent<Client::PlayerWeapon::SprayWeapon>()) {
                look = {"spray", spray->damage(), 0};
            } else if (auto* remote = weapon->GetComponent<Client::PlayerWeapon::RemoteWeapon>()) {
                effect = Spawn(remote->projectile().path());
                // Remote weapons share one component, so the kind comes from what their projectile
                // carries. If nothing matches, look keeps its empty kind and the comparison with
                // the table fails. A meteor's size adds its effect radius to the radius of its
                // rock mesh, while a wave counts the children of Bolts.
                if (auto* meteor = effect->GetComponent<Client::Weapon::MeteorProjectile>())
                    look = {"meteor", remote->damage(), meteor->radius() + effect->Find("Meteor")->GetComponent<MeshRenderer>()->meshDescription().radius};
                else if (auto* splash = effect->GetComponent<Client::Weapon::SplashDamageArea>())
                    look = {"splash", remote->damage(), splash->radius()};
                else if (effect->GetComponent<Client::Weapon::WaveDamageArea>())
                    look = {"wave", remote->damage(), static_cast<float>(effect->Find("Bolts")->childCount())};
            }
            const std::string name = std::string(element) + " level " + std::to_string(level + 1);
            EXPECT_EQ(look.kind, kinds.at(element)[static_cast<std::size_t>(level)]) << name;
            EXPECT_GT(look.damage, last.damage) << name;
            // Sizes of different kinds are in different units, so they are compared within a kind.
            // For fire, level 2 against level 1 is meteor against gun and checks damage alone,
            // while level 3 against level 2 also compares size. Spray leaves size at 0, which
            // could not pass a strict comparison.
            if (look.kind == last.kind && look.kind != "spray") {
                EXPECT_GT(look.size, last.size) << name;
            }
            last = look;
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
    // Four elements, so four glow entries are expected.
    EXPECT_EQ(view->skillFxs().size(), std::size(kElements));
    AnimatorController* controller = hand->GetComponent<Animator>()->controller();
    // These names are looked up by string, so a renamed parameter would otherwise go unnoticed. An
    // index of 0 or more counts as found.
    for (const char* parameter : {"book-open", "change-page", "shot"})
        EXPECT_GE(controller->FindParameter(parameter), 0) << parameter;
    auto* pages = player->Find("CameraPivot/Hand/Book/Pages")->GetComponent<Animator>();
    EXPECT_GE(pages->controller()->FindParameter("change"), 0);
}

TEST_F(PlayerContentTest, TheAuthoredPlayerFiresItsElementsGunAndCastsWithTheHand) {
    Client::SharedData shared;
    // The record is linked before the player is spawned and stepped. It is a local of this test,
    // so the link has to be removed again before the test returns.
    SharedLink::AddLink(&shared);
    // Fire starts with the gun.
    Client::Playerr::Skills::SkillModel fire;
    fire.Init(Content::LoadAsset<Client::Playerr::Skills::SkillConfig>("assets/skills/fire.json"));
    SceneObject* target = world.CreateObject("Target");
    target->AddComponent<BoxCollider>()->size({6, 6, 1});
    auto* receiver = target->AddComponent<PlayerTesting::DamageReceiver>();

    SceneObject* player = Spawn("templates/player/player.json");
    Transform* connector = player->Find("CameraPivot/Connector")->transform();
    // The box is put on the connector's own forward line, 25 units out, so the aim holds wherever
    // the authored player places its connector.
    target->transform()->position(connector->position() + connector->forward() * 25);
    auto& container = player->GetComponent<Client::Playerr::Player>()->weaponContainer();
    container.AddWeapon(&fire);
    container.currentWeaponId(0);  // no choice widget in this scene
    shared.playerNeedIdle = false;
    // One press is enough: the pointer counts as held until the PointerUp queued after the loop.
    Input::Get().Queue({InputEventType::PointerDown, {10, 10}, {}});
    auto* hand = player->Find("CameraPivot/Hand")->GetComponent<Animator>();
    bool cast = false;
    // Runs for at most 120 frames, which is two seconds, and stops early once both the gesture and
    // a hit were seen. cast is latched because the hand may have left the Shot state by the time
    // the projectile arrives.
    for (int i = 0; i < 120 && !(cast && receiver->hits > 0); ++i) {
        world.Frame(1.0f / 60);
        cast = cast || hand->currentStateName() == "Shot";
    }
    Input::Get().Queue({InputEventType::PointerUp, {10, 10}, {}});
    SharedLink::DelLink(&shared);
    EXPECT_TRUE(cast) << "the hand played its shot gesture";
    EXPECT_GE(receiver->hits, 1) << "a projectile reached the aimed box";
    // Compared by address: the damage must name this very SkillModel as its source.
    EXPECT_EQ(receiver->lastSource, &fire);
    EXPECT_TRUE(player->Find("CameraPivot/Hand/Book/Pages")->activeSelf()) << "the book is open";
}

}  // namespace
