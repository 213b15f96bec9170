/*
 * Builds the scene that the player tests share and takes it down again. SetUp writes a small
 * content tree to a temporary folder, loads the two skills from it, links the shared record, touch
 * reader and widget, and then builds the player from JSON text. Tests add weapons and start the
 * battle through StartBattle, feed input through Hold, Release or the touch reader, and advance
 * time with Frames. What happened is read from ShotLog, DamageReceiver and the objects themselves.
 */
#pragma once
// A battle-ready player in a small world: two elements with guns (ice: the default clip; fire: a
// 4-shot clip), a choice widget with three slots, a drag reader, the level's shared record and a
// target box straight ahead. The player is built from content text shaped like the authored one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "framework/TouchInput.h"
#include "game/GameTypes.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/damage/Projectile.h"
#include "game/services/SharedData.h"
#include "game/player/GunWeapon.h"
#include "game/player/Player.h"
#include "game/progression/SkillConfig.h"
#include "game/progression/SkillModel.h"
#include "game/player/ChooseWidget.h"

namespace PlayerTesting {

using namespace Engine;
using Client::Playerr::Player;
using Client::Playerr::Skills::SkillConfig;
using Client::Playerr::Skills::SkillModel;
using Client::PlayerWeapon::GunWeapon;
using Client::PlayerWeapon::WeaponShotEvent;
using Tamsel::CustomEvent::EventOptions;

// One frame of the tests in seconds. Times turn into frame counts through it: 0.3 s is 18 frames
// and 1 s is 60.
constexpr float kDt = 1.0f / 60;

// Stands on the target and records what hits it. The last call overwrites the damage and source,
// while hits keeps counting. lastSource is borrowed and is meant for comparing addresses.
class DamageReceiver : public Component, public Client::Weapon::IProjectileCollisionHandler {
public:
    void TakeDamage(int damage, Object* source) override {
        ++hits;
        lastDamage = damage;
        lastSource = source;
    }
    int hits = 0;
    int lastDamage = 0;
    Object* lastSource = nullptr;
};

// Listens after the hand and notes the frame of every shot message.
struct ShotLog {
    // Frame numbers in firing order, so the difference of two neighbours is the gap between two
    // shots in frames.
    std::vector<std::uint64_t> frames;
    void OnShot(WeaponShotEvent&, EventOptions&) { frames.push_back(World::Current().frameCount()); }
};

inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it. An existing file is replaced.
    std::ofstream(file) << text;
}

class PlayerFixture : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-player-" + std::to_string(::getpid()));

    void SetUp() override {
        Client::RegisterGameTypes();
        // A fixed seed makes random draws repeat from run to run.
        Random::Seed(7);
        Log::StartCapture();
        Log::Echo(false);
        // Assets stay cached for the process under their path, so these use paths of their own.
        WriteContent();
        Content::SetRoot(dir);

        // Must come after SetRoot, because the path is resolved against the content root.
        ice.Init(Content::LoadAsset<SkillConfig>("assets/fixture/ice.json"));
        fire.Init(Content::LoadAsset<SkillConfig>("assets/fixture/fire.json"));

        // The record, the touch reader and the widget are all linked before the player is built
        // further down. TearDown removes the same three links, as the linked objects do not
        // outlive the fixture.
        SharedLink::AddLink(&shared);
        touch = world.CreateObject("Touch")->AddComponent<Tamsel::TouchInput>();
        SharedLink::AddLink(touch);
        BuildWidget();
        SharedLink::AddLink(widget);

        target = world.CreateObject("Target");
        target->transform()->position({0, 1.5f, 30});
        target->AddComponent<BoxCollider>()->size({6, 6, 1});
        receiver = target->AddComponent<DamageReceiver>();

        auto roots = Content::BuildFromText(PlayerText(), "templates/player.json");
        // The text describes a single root, which is moved into the world. From then on the world
        // owns it, and playerObject and the pointers taken from it are borrowed.
        playerObject = world.Attach(std::move(roots.at(0)));
        player = playerObject->GetComponent<Player>();
        injector = playerObject->GetComponent<SharedObject>();
        hand = playerObject->Find("Hand")->GetComponent<Animator>();
        pages = playerObject->Find("Hand/Pages");
        // Subscribes on the player's own SharedObject, where the messages of both guns arrive, so
        // one log covers whichever weapon is current.
        injector->GetInternalEvent<WeaponShotEvent>().Add(
            Tamsel::CustomEvent::OrderableEvent<WeaponShotEvent>::Action::Make(&shots, &ShotLog::OnShot), 200);
    }
    void TearDown() override {
        // Several tests end with the pointer still held. Input is reached through a shared Get(),
        // so a release is queued here to keep the press from leaking into the next test.
        Input::Get().Queue({InputEventType::PointerUp, {}, {}});
        SharedLink::DelLink(&shared);
        SharedLink::DelLink(touch);
        SharedLink::DelLink(widget);
        Log::Echo(true);
        Log::StopCapture();
        // Templates are dropped from the cache before their files are deleted, so the next test
        // reads them anew.
        Content::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }

    void WriteContent() {
        // A folder left by an earlier process with the same id would otherwise mix with the new
        // files.
        std::filesystem::remove_all(dir);
        Write(dir / "assets/hand.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "book-open", "type": "Bool"}, {"name": "change-page", "type": "Trigger"},
                           {"name": "shot", "type": "Trigger"}],
            "states": [{"name": "Idle"}]})");
        Write(dir / "assets/pages.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "change", "type": "Trigger"}], "states": [{"name": "Idle"}]})");
        Write(dir / "templates/projectile.json", R"({"objects": [{"name": "Projectile",
            "components": [{"type": "Projectile", "_layerMask": ["Default"]}]}]})");
        // No _weaponData is given, so this gun runs on the defaults. PlayerTest counts on them
        // being a clip of 10, a pause of 0.3 s and a reload of 1 s; changing those defaults shifts
        // its frame counts.
        Write(dir / "templates/gun_ice.json", R"({"objects": [{"id": "gun", "name": "IceGun", "components": [
            {"type": "SharedObject"},
            {"type": "GunWeapon", "_projectileTemplate": {"template": "templates/projectile.json"},
             "_point": {"ref": "gun"}, "_damage": 12}]}]})");
        Write(dir / "templates/gun_fire.json", R"({"objects": [{"id": "gun", "name": "FireGun", "components": [
            {"type": "SharedObject"},
            {"type": "GunWeapon", "_projectileTemplate": {"template": "templates/projectile.json"},
             "_point": {"ref": "gun"}, "_damage": 30,
             "_weaponData": {"clipCapacity": 4, "clipCooldown": 0.5, "rateOfFire": 0.1}}]}]})");
        Write(dir / "assets/fixture/ice.json", R"({"type": "SkillConfig", "tag": "Ice", "sprite": "icons/ice",
            "maxLevel": 1, "saveKey": "ice", "playerWeaponTemplates": [{"template": "templates/gun_ice.json"}]})");
        Write(dir / "assets/fixture/fire.json", R"({"type": "SkillConfig", "tag": "Fire", "sprite": "icons/fire",
            "maxLevel": 2, "saveKey": "fire", "playerWeaponTemplates": [{"template": "templates/gun_fire.json"},
            {"template": "templates/gun_ice.json"}]})");
    }

    // Objects are tied together by id: a ref names an object and, where given, the component
    // wanted on it. Refs may point forward, as the player's do to connector and hand. Pages starts
    // inactive and the glows start silent, so a test that finds them on knows that the player
    // switched them on.
    static std::string PlayerText() {
        return R"({"objects": [{"id": "player", "name": "Player", "position": [0, 1.5, 0], "components": [
            {"type": "SharedObject"},
            {"type": "Player", "_weaponConnector": {"ref": "connector", "component": "PlayerWeaponConnector"},
             "_rotateBehaviour": {"_cameraPivot": {"ref": "pivot"}, "_sensitivity": 100, "_constraintAngleY": 30},
             "_handBehaviour": {"_handView": {"ref": "hand", "component": "PlayerHandView"}}}],
          "children": [
            {"id": "pivot", "name": "CameraPivot", "children": [
              {"id": "connector", "name": "Connector", "components": [{"type": "PlayerWeaponConnector",
                "_projectilePointMask": ["Default"], "_rootSharedObject": {"ref": "player", "component": "SharedObject"}}]}]},
            {"id": "hand", "name": "Hand", "components": [
              {"type": "Animator", "controller": {"asset": "assets/hand.json"}},
              {"type": "PlayerHandView", "_animator": {"ref": "hand", "component": "Animator"},
               "_pagesAnimator": {"ref": "pages", "component": "Animator"},
               "skillFxs": [{"fx": {"ref": "iceGlow", "component": "ParticleEffect"}, "attachedSkill": {"asset": "assets/fixture/ice.json"}},
                            {"fx": {"ref": "fireGlow", "component": "ParticleEffect"}, "attachedSkill": {"asset": "assets/fixture/fire.json"}}]}],
             "children": [
               {"id": "pages", "name": "Pages", "active": false, "components": [{"type": "Animator", "controller": {"asset": "assets/pages.json"}}]},
               {"id": "iceGlow", "name": "IceGlow", "components": [{"type": "ParticleEffect", "playOnCreation": false}]},
               {"id": "fireGlow", "name": "FireGlow", "components": [{"type": "ParticleEffect", "playOnCreation": false}]}]}]}]})";
    }

    // Three slots for two weapons, so one slot has no weapon behind it. The widget starts hidden
    // and is left for the player to show. Cooldown is created fourth, which is why CooldownFill
    // looks at child 3.
    void BuildWidget() {
        SceneObject* w = world.CreateObject("ChooseWidget");
        w->SetActive(false);
        widget = w->AddComponent<Client::Ui::ChooseWidget>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* slot = world.CreateObject(std::to_string(i), w->transform());
            for (const char* part : {"Selected", "Unselected", "Icon", "Cooldown"})
                world.CreateObject(part, slot->transform())->AddComponent<Image>();
        }
    }
    Image* CooldownFill(int slot) const {
        return widget->GetSlot(slot)->GetChild(3)->sceneObject()->GetComponent<Image>();
    }

    // Press and release are queued at the same position, and tests run a frame afterwards to let
    // them take effect.
    void Hold() { Input::Get().Queue({InputEventType::PointerDown, {500, 500}, {}}); }
    void Release() { Input::Get().Queue({InputEventType::PointerUp, {500, 500}, {}}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // Arms both elements and starts the battle; one frame later the first weapon is current.
    void StartBattle() {
        // The order fixes the ids: ice becomes weapon 0 and fire weapon 1, matching Gun(0), Gun(1)
        // and the widget slots tapped in the tests.
        player->weaponContainer().AddWeapon(&ice);
        player->weaponContainer().AddWeapon(&fire);
        shared.playerNeedIdle = false;
        world.Frame(kDt);
    }
    // Yields null when the weapon is of another kind. The tests dereference the result directly,
    // so ask for 0 or 1 after StartBattle.
    GunWeapon* Gun(int i) { return dynamic_cast<GunWeapon*>(player->weaponContainer().GetWeapon(i)); }
    // Looks at root objects alone, so a projectile parented to something else would not be
    // counted.
    int Projectiles() const {
        int n = 0;
        for (auto& r : world.roots()) n += r->GetComponent<Client::Weapon::Projectile>() != nullptr;
        return n;
    }
    bool Glowing(const char* name) {
        return playerObject->Find(std::string("Hand/") + name)->GetComponent<ParticleEffect>()->isEmitting();
    }

    World world;
    Client::SharedData shared;
    // Tests compare the address of ice with the damage source, and the weapon container is given
    // pointers to both, so these must stay where they are.
    SkillModel ice, fire;
    Tamsel::TouchInput* touch = nullptr;
    Client::Ui::ChooseWidget* widget = nullptr;
    SceneObject* target = nullptr;
    DamageReceiver* receiver = nullptr;
    SceneObject* playerObject = nullptr;
    Player* player = nullptr;
    SharedObject* injector = nullptr;
    Animator* hand = nullptr;
    SceneObject* pages = nullptr;
    ShotLog shots;
};

}  // namespace PlayerTesting
