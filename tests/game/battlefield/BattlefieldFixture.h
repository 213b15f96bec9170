/*
 * Builds a complete miniature game in a temporary folder for each test, so that battlefield
 * behaviour can be tested with known numbers instead of the real content. SetUp writes the assets,
 * templates and scene, points Content at them, publishes the shared data, then loads the scene and
 * runs one frame. Tests spawn enemies from the written templates, advance time in fixed steps and
 * look at the castle, the world's roots or the captured log. TearDown undoes the global state in
 * an order that lets the world go first, since the content root, links and log outlive a single
 * test.
 */
#pragma once
// A small battlefield of its own content folder: ground that agents walk, a castle at the origin
// with its camera shake, the effects service with shatter templates, a main camera, and enemy
// templates (a walker that strikes, one that dies at the door, a crown pair); the level's
// SharedData published as ServicesInit would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/GameTypes.h"
#include "game/services/SharedData.h"
#include "game/progression/SkillModel.h"

class BattlefieldFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;
    using Tag = Client::Playerr::Skills::SkillConfig::Tag;

    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, so the folder is removed both before and after each test.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sk-battlefield-" + std::to_string(::getpid()));

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when Write returns.
    void Write(const std::string& rel, const std::string& text) {
        auto path = dir / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // An enemy body: the agent and capsule on the root, a model whose animator plays `controller`.
    static std::string EnemyTemplate(const std::string& name, const std::string& enemyFields,
                                     const std::string& model) {
        // The pieces are pasted in as raw JSON. enemyFields ends the Enemy component after a
        // comma, so it must hold at least one field and no trailing comma; model must be one whole
        // object, as the health bar follows it in the children. The ids enemy and bar are taken
        // here.
        return R"({"objects": [{"id": "enemy", "name": ")" + name + R"(", "components": [
            {"type": "SharedObject"},
            {"type": "Enemy", "_aiBehaviour": {"type": "CastleAttackerAiBehaviour"},
             "_navAgent": {"ref": "enemy", "component": "NavAgent"},
             "_useHealthBarBehaviour": true,
             "_healthBarBehaviour": {"_healthBar": {"ref": "bar", "component": "HealthBar_InstanceCanvas"}},
             "_labelTemplate": {"template": "templates/label.json"}, "_useHitLabel": true,
             "_characterIconsListTemplate": {"template": "templates/icons.json"}, "_characterIconsListY": 2.5, )" +
               enemyFields + R"(},
            {"type": "NavAgent", "speed": 6, "acceleration": 40, "radius": 0.4, "height": 1.5},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.5, "center": [0, 0.75, 0]}],
          "children": [)" + model + R"(,
            {"id": "bar", "name": "HealthBar", "position": [0, 2, 0], "components": [{"type": "FilledBar"},
               {"type": "HealthBar_InstanceCanvas", "barImage": {"ref": "bar", "component": "FilledBar"}}]}]}]})";
    }
    // Usable only inside EnemyTemplate, because the event router refers to the id enemy defined
    // there. The empty ArmR child is the path that the attack clip's track turns.
    static std::string DefaultModel() {
        return R"({"id": "model", "name": "Model", "components": [
              {"type": "DefaultEnemyModel", "_animator": {"ref": "model", "component": "Animator"},
               "_dieMaterial": {"asset": "assets/dead.json"}, "_meshRenderer": {"ref": "body", "component": "SkinnedMeshRenderer"}},
              {"type": "Animator", "controller": {"asset": "assets/enemy.controller.json"}},
              {"type": "CharacterAnimEventRouter", "_rootObject": {"ref": "enemy"}}],
             "children": [{"id": "body", "name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": {"shape": "Capsule"}}]},
                          {"name": "ArmR"}]})";
    }

    void SetUp() override {
        Client::RegisterGameTypes();
        // A fixed seed gives each test the same start of the random sequence, whatever ran before
        // it.
        Engine::Random::Seed(11);
        std::filesystem::remove_all(dir);
        Write("assets/dead.json", R"({"type": "Material", "color": "#333333"})");
        // One swing a second, landing at 0.4 s.
        Write("assets/attack.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
            "tracks": [{"path": "ArmR", "property": "LocalRotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [90, 0, 0]}]}],
            "events": [{"time": 0.4, "method": "OnAnimAttack"}]})");
        // Die and Attack name no state to come from, unlike the walk transitions, and Die is
        // listed first. When attack turns false the animator goes back to Idle, and from there to
        // Walk if walk is set.
        Write("assets/enemy.controller.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "walk", "type": "Bool"}, {"name": "attack", "type": "Bool"}, {"name": "die", "type": "Bool"}],
            "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Attack", "clip": {"asset": "assets/attack.json"}}, {"name": "Die", "loop": false}],
            "transitions": [{"to": "Die", "conditions": [{"parameter": "die"}]},
              {"to": "Attack", "conditions": [{"parameter": "attack"}]},
              {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "attack", "value": false}]},
              {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk"}]},
              {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "value": false}]}]})");
        // With no rate over time, the burst is the only source: five particles at the start and
        // none later. The text is pasted into both shatter templates.
        const char* effect = R"({"type": "ParticleEffect", "looping": false, "duration": 1, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 5}], "shape": {"type": "SkinnedMeshRenderer"}})";
        // Ice has an effect on the root and another on a child, ten particles in all, while fire
        // has one on a child only, so both layouts get used.
        Write("templates/ice.json", std::string(R"({"objects": [{"name": "IceShatter", "components": [)") + effect +
                                        R"(], "children": [{"name": "Mist", "components": [)" + effect + "]}]}]}");
        Write("templates/fire.json", std::string(R"({"objects": [{"name": "FireShatter", "children": [{"name": "A", "components": [)") +
                                         effect + "]}]}]}");
        Write("templates/label.json", R"({"objects": [{"id": "l", "name": "HitLabel", "components": [{"type": "SharedObject"},
            {"type": "WorldTweenLabel", "_label": {"ref": "t", "component": "Text"}}],
            "children": [{"id": "t", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
        Write("templates/icons.json", R"({"objects": [{"name": "IconsList", "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
            {"type": "RectTransform"}, {"type": "CharacterIconsList", "_iconTemplate": {"template": "templates/icon.json"}}]}]})");
        Write("templates/icon.json", R"({"objects": [{"name": "Icon", "components": [{"type": "RectTransform"}],
            "children": [{"name": "Image", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
        // The enemies deal different damage, 4 here, 15 for the bomber and 3 for the crown, so the
        // loss from the castle's 100 can tell which kind struck.
        Write("templates/walker.json", EnemyTemplate("Walker", R"("_health": {"_max": 10, "_current": 10}, "_damage": 4, "_attackDistance": 2)",
                                                     DefaultModel()));
        Write("templates/bomber.json", EnemyTemplate("Bomber", R"("_health": {"_max": 10, "_current": 10}, "_damage": 15, "_attackDistance": 2, "_needDieNearCastle": true)",
                                                     DefaultModel()));
        // Two bodies, each with its own animator and router, both routing to the one enemy root.
        // Each has an ArmR of its own, so the shared attack clip finds its path under either
        // animator.
        Write("templates/crown.json", EnemyTemplate("Crown", R"("_health": {"_max": 10, "_current": 10}, "_damage": 3, "_attackDistance": 2)",
            R"({"id": "model", "name": "Model", "components": [{"type": "CrownEnemyModel", "_dieMaterial": {"asset": "assets/dead.json"}}],
                "children": [
                  {"id": "a", "name": "A", "components": [{"type": "Animator", "controller": {"asset": "assets/enemy.controller.json"}},
                     {"type": "CharacterAnimEventRouter", "_rootObject": {"ref": "enemy"}}],
                   "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": {"shape": "Box"}}]}, {"name": "ArmR"}]},
                  {"id": "b", "name": "B", "components": [{"type": "Animator", "controller": {"asset": "assets/enemy.controller.json"}},
                     {"type": "CharacterAnimEventRouter", "_rootObject": {"ref": "enemy"}}],
                   "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": {"shape": "Box"}}]}, {"name": "ArmR"}]}]})"));
        // A bare object with no components, so Spawn gives null for it; use Template to
        // instantiate it.
        Write("templates/rock.json", R"({"objects": [{"name": "Rock"}]})");
        // The ground is centred at z 15 and is 30 long, so it runs from the castle at z 0 to z 30,
        // and from -10 to 10 across. Its collider is 1 thick and centred at -0.5, which puts the
        // top at y 0, level with the walkable surface.
        Write("scenes/field.scene.json", R"({"objects": [
          {"name": "Registry", "components": [{"type": "SharedLink", "_list": [
             {"ref": "castle", "component": "Castle"}, {"ref": "fx", "component": "FxService"}, {"ref": "shake", "component": "CameraShake"}]}]},
          {"id": "camera", "name": "Camera", "position": [0, 5, -2], "components": [{"type": "Camera", "isMain": true}]},
          {"id": "shake", "name": "Shake", "components": [{"type": "CameraShake", "_cameraTransform": {"ref": "camera"}}]},
          {"id": "castle", "name": "Castle", "components": [{"type": "SharedObject"},
             {"type": "Castle", "_health": {"_max": 100, "_current": 100}, "_sizeX": 0}]},
          {"id": "fx", "name": "FxService", "components": [{"type": "FxService",
             "_iceShatterFx": {"template": "templates/ice.json"}, "_fireShatterFx": {"template": "templates/fire.json"}}]},
          {"name": "Ground", "position": [0, 0, 15], "components": [{"type": "NavWalkable", "shape": "Quad", "size": [20, 0, 30]},
             {"type": "BoxCollider", "size": [20, 1, 30], "center": [0, -0.5, 0]}]}
        ]})");
        // Set once the files are written, because the scene and its templates are read relative to
        // this folder.
        Engine::Content::SetRoot(dir);
        Engine::Log::StartCapture();
        Engine::Log::Echo(false);
        // Published before the scene loads, so that components can already find it as they start.
        // TearDown must take it back, as the link points at a member of this fixture.
        SharedLink::AddLink(&sharedData);
        ice.tag = Tag::Ice;
        ice.sprite = "icons/ice";
        fire.tag = Tag::Fire;
        fire.sprite = "icons/fire";
        // Each model is given a pointer to its config, whose fields are filled in first. The
        // config none keeps its default tag and sprite.
        iceModel.Init(&ice);
        fireModel.Init(&fire);
        noneModel.Init(&none);
        world = std::make_unique<Engine::World>();
        // Has to come before LoadScene, which asks for the scene by its bare name, field, written
        // above as scenes/field.scene.json.
        Engine::Content::Install(*world);
        // A failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown, so castle staying null does no harm.
        ASSERT_TRUE(world->LoadScene("field"));
        world->Frame(kDt);
        castle = world->Find("Castle")->GetComponent<Client::Game::Castle>();
    }
    void TearDown() override {
        // The world goes first, while the shared data its objects may use is still linked.
        world.reset();
        SharedLink::DelLink(&sharedData);
        Engine::Log::Echo(true);
        Engine::Log::StopCapture();
        // The next test writes to the same paths, and a cached template would hide its new text.
        Engine::Content::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }

    // Sixty frames make a second, so 24 frames reach 0.4 s, the moment a swing that starts at once
    // would land.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kDt);
    }
    // Takes the file name without folder or ending: walker means templates/walker.json.
    Engine::TemplateRef Template(const std::string& name) {
        return Engine::TemplateRef(Engine::Content::LoadTemplate("templates/" + name + ".json"));
    }
    // Returns null if nothing was made or the root has no Enemy. The world owns the new object, so
    // the pointer must not be deleted or kept past TearDown. The default place lies on the ground,
    // 12 in front of the castle.
    Client::Game::Enemy* Spawn(const std::string& name, Engine::Vec3 at = {0, 0, 12}) {
        auto* o = Engine::Instantiate(Template(name), at, Engine::Quat::identity());
        return o ? o->GetComponent<Client::Game::Enemy>() : nullptr;
    }
    int RootsNamed(const std::string& name) const {
        int n = 0;
        // Each exact match adds 1. Only roots count, not children, and by object name rather than
        // file name: Walker, not walker.
        for (auto& r : world->roots()) n += r->name() == name;
        return n;
    }

    // Members are destroyed in reverse order, so the configs outlive the models that were given
    // pointers to them.
    Client::Playerr::Skills::SkillConfig ice, fire, none;
    Client::Playerr::Skills::SkillModel iceModel, fireModel, noneModel;
    Client::SharedData sharedData;
    std::unique_ptr<Engine::World> world;
    // Borrowed from the world and set at the end of SetUp; it dangles once the world is reset.
    Client::Game::Castle* castle = nullptr;
};
