// Fuzz harness: a template's text, loaded under the content rules and, when it loads, copied into a
// small battlefield (the real castle and effects, ground that agents walk, the level's SharedData
// published) which then runs for a second of game time. A bad text must end in a ContentError; a
// text that loads must make copies that spawn, release their waves, fire their weapons with the
// pointer held, take a killing blow of ice or fire and run on without crashing or hanging.
#include <cstdint>
#include <memory>
#include <string>

#include "ContentFuzzSetup.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/services/SharedData.h"
#include "game/services/SpawnerPlayCmd.h"
#include "game/player/IPlayerWeapon.h"
#include "game/progression/SkillModel.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"instance": "templates/battlefield/castle.json"},
  {"instance": "templates/battlefield/effects.json"},
  {"name": "Camera", "position": [0, 5, -4], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Ground", "position": [0, 0, 15], "components": [
     {"type": "NavWalkable", "shape": "Quad", "size": [20, 0, 30]},
     {"type": "BoxCollider", "size": [20, 1, 30], "center": [0, -0.5, 0]}]}
]})";
constexpr double kDt = 1.0 / 60;
constexpr int kFrames = 30;

// The two elements whose kills shatter, carried as the level's runtime skills.
struct Elements {
    Client::Playerr::Skills::SkillConfig ice, fire;
    Client::Playerr::Skills::SkillModel iceModel, fireModel;
    Elements() {
        ice.tag = Client::Playerr::Skills::SkillConfig::Tag::Ice;
        fire.tag = Client::Playerr::Skills::SkillConfig::Tag::Fire;
        iceModel.Init(&ice);
        fireModel.Init(&fire);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpContentFuzzing();
    static Client::SharedData sharedData;
    static Elements elements;
    static const bool published = [] {
        sharedData.playerRuntimeSkills = {&elements.iceModel, &elements.fireModel};
        SharedLink::AddLink(&sharedData);
        return true;
    }();
    (void)published;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const Engine::TemplateData> templ;
    try {
        templ = Engine::Content::LoadTemplateFromText(text, "templates/fuzz.json");
    } catch (const Engine::ContentError&) {
        return 0;
    }

    auto world = std::make_unique<Engine::World>();
    world->SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<Engine::SceneObject>>& roots, std::string& error) {
        try {
            roots = Engine::Content::BuildFromText(kScene, "scenes/fuzz-field.scene.json");
            return true;
        } catch (const Engine::ContentError& e) {
            error = e.what();
            return false;
        }
    });
    if (!world->LoadScene("fuzz-field")) __builtin_trap();  // the battlefield itself is real content
    world->Frame(kDt);
    // Two copies: the second meets what the first left in shared places (registries, events).
    const std::size_t sceneRoots = world->roots().size();
    Engine::Instantiate(Engine::TemplateRef(templ), {0, 0, 12}, Engine::Quat::identity());
    Engine::Instantiate(Engine::TemplateRef(templ), {2, 0, 14}, Engine::Quat::identity());
    // Spawn points among the copies release their waves.
    world->Find("Castle")->GetComponent<SharedObject>()->GetExternalEvent<Client::SpawnerPlayCmd>().Invoke({});
    for (int i = 0; i < kFrames; ++i) world->Frame(kDt);
    // Weapons among the copies may fire, and the pointer is held.
    std::vector<Client::PlayerWeapon::IPlayerWeapon*> weapons;
    for (std::size_t i = sceneRoots; i < world->roots().size(); ++i) world->roots()[i]->GetComponentsInChildren(weapons);
    for (auto* weapon : weapons) weapon->canFire(true);
    Engine::Input::Get().Queue({Engine::InputEventType::PointerDown, {400, 300}, {}});
    for (int i = 0; i < kFrames; ++i) world->Frame(kDt);
    // A killing blow to everything the copies made that can be hit, alternately of ice and fire.
    std::vector<Client::Weapon::IProjectileCollisionHandler*> targets;
    for (std::size_t i = sceneRoots; i < world->roots().size(); ++i) world->roots()[i]->GetComponentsInChildren(targets);
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i]->TakeDamage(1000000, i % 2 ? &elements.fireModel : &elements.iceModel);
    for (int i = 0; i < kFrames; ++i) world->Frame(kDt);
    // The pointer is let go, so that the next input starts from the same state.
    Engine::Input::Get().Queue({Engine::InputEventType::PointerUp, {400, 300}, {}});
    world->Frame(kDt);
    world.reset();
    return 0;
}
