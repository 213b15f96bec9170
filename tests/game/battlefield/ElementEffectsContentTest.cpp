// The game's four elements leave their effects through every weapon level, with the real weapon's
// damage object (gun shot, meteor, splash, wave; the spray's ray hits directly) on real enemies of
// level 1.
// g++ 12 reports a false out-of-bounds access inside the JSON library when reading JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "game/battlefield/Enemy.h"
#include "game/damage/IDamageComponent.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/damage/Projectile.h"
#include "game/progression/SkillModel.h"

using Client::Game::Enemy;
using Kind = Client::Playerr::Skills::ElementEffect::Kind;

namespace {

class ElementEffectsContentTest : public QuietGameContentTest {
protected:
    ElementEffectsContentTest() : QuietGameContentTest("sk-element-effects") {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60);
    }
    // Makes a brute that faces back towards negative z. Its health of 5000 lets it outlive the
    // hits, and the lightning check uses the same number to tell whether it was hurt.
    Enemy* Spawn(Engine::Vec3 at) {
        Engine::TemplateRef brute(Engine::Content::LoadTemplate("templates/enemies/brute.json"));
        auto* o = Engine::Instantiate(brute, at, Engine::Quat::LookRotation({0, 0, -1}));
        auto* e = o->GetComponent<Enemy>();
        e->health().ResetCurrent(5000);
        return e;
    }
};

struct WeaponShot {
    std::string type;        // the weapon component
    std::string projectile;  // the template it makes, empty for the spray
    int damage = 0;
};

// Reads the weapon's template as plain JSON from the source tree, so no weapon object has to be
// made. It takes the first component of the first object whose type ends in "Weapon", for example
// "GunWeapon". With no such component the type stays empty, which the test refuses.
WeaponShot ReadWeapon(const std::string& templatePath) {
    std::ifstream in(std::string(SPELLKEEP_SOURCE_DIR) + "/content/" + templatePath);
    const nlohmann::json t = nlohmann::json::parse(in);
    for (const auto& c : t["objects"][0]["components"]) {
        const std::string type = c["type"];
        // The length is checked first, because size() - 6 would wrap round for a shorter name and
        // make substr throw.
        if (type.size() < 6 || type.substr(type.size() - 6) != "Weapon") continue;
        WeaponShot w{type, "", c.value("_damage", 0)};
        // A weapon names its damage object under one of these two keys. When neither is present
        // the projectile stays empty.
        for (const char* key : {"_projectileTemplate", "_projectile"})
            if (c.contains(key)) w.projectile = c[key]["template"];
        return w;
    }
    return {};
}

TEST_F(ElementEffectsContentTest, EveryWeaponLevelOfEachElementLeavesItsEffect) {
    struct Case {
        const char* element;
        Kind kind;
    };
    // Each element is paired with the effect its skill file must name. The weapon and its damage
    // then come from that element's model, level by level.
    for (Case c : {Case{"ice", Kind::Chill}, Case{"fire", Kind::Burn}, Case{"lightning", Kind::Chain},
                   Case{"earth", Kind::Knockback}}) {
        auto* config = Engine::Content::LoadAsset<Client::Playerr::Skills::SkillConfig>(
            std::string("assets/skills/") + c.element + ".json");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->effect.kind, c.kind) << c.element;
        EXPECT_EQ(config->effect.levels.size(), static_cast<std::size_t>(config->maxLevel))
            << c.element << ": strengths for every weapon level";
        Client::Playerr::Skills::SkillModel model;
        model.Init(config);
        // Upgrade runs after each round, so the model's current weapon template matches the level
        // being tested. Its last call comes after the last round.
        for (int level = 0; level < config->maxLevel; ++level, model.Upgrade()) {
            SCOPED_TRACE(std::string(c.element) + " level " + std::to_string(level + 1));
            // Every level gets a fresh scene, so no effect or damage from the round before can
            // make this one pass.
            ASSERT_TRUE(world->LoadScene("level01"));
            Frames(2);
            const WeaponShot weapon = ReadWeapon(model.currentPlayerWeaponTemplate().path());
            ASSERT_FALSE(weapon.type.empty());
            const Engine::Vec3 at{0, 0, 30};
            Enemy* target = Spawn(at);
            // Three units to the side of the target. Only the lightning check looks at its health.
            Enemy* neighbour = Spawn(at + Engine::Vec3{3, 0, 0});  // beside a wave, within a jump
            Frames(1);
            if (weapon.type == "SprayWeapon") {
                // The spray has no object to make, so the hits are dealt directly. Passing the
                // model as the source is what ties them to the element.
                for (int i = 0; i < 3; ++i) target->TakeDamage(weapon.damage, &model);  // its ray hits directly
            } else {
                ASSERT_FALSE(weapon.projectile.empty()) << weapon.type;
                Engine::TemplateRef shot(Engine::Content::LoadTemplate(weapon.projectile));
                // Only a gun's shot starts away from the target, 6 units short of it and 1.5 up,
                // and has to fly there. The others are made where they land.
                const bool gun = weapon.type == "GunWeapon";
                // A wave sweeps forward from a little behind where it lands.
                Engine::SceneObject* copy = Engine::Instantiate(shot, gun ? at + Engine::Vec3{0, 1.5f, -6} : at,
                                                                Engine::Quat::identity());
                ASSERT_NE(copy, nullptr);
                // The damage object may offer any of these three parts, so each is looked up on
                // its own. The value and the source must be set before the first frame in which it
                // can hit.
                if (auto* d = copy->GetComponent<Client::Weapon::IDamageComponent>()) d->value(weapon.damage);
                if (auto* s = copy->GetComponent<Client::Weapon::ISourceDamageComponent>()) s->source(&model);
                if (auto* p = copy->GetComponent<Client::Weapon::Projectile>()) {
                    p->damage(weapon.damage);
                    // Aims at a point one unit above the target's feet.
                    p->SetVelocityToPoint(at + Engine::Vec3{0, 1, 0}, 0.5f);
                }
            }
            bool took = false;
            const int neighbourHealth = neighbour->health().current();
            // Looks after each frame and stops at the first sign, because an effect may have worn
            // off again by the end of the 90 frames.
            for (int i = 0; i < 90 && !took; ++i) {
                Frames(1);
                auto* s = target->statusEffects();
                switch (c.kind) {
                    // Either sign counts, since a target that is already frozen need not show any
                    // stacks.
                    case Kind::Chill: took = s->chillStacks() > 0 || s->frozen(); break;
                    case Kind::Burn: took = s->burning(); break;
                    // A chain is judged by its damage: both the target and its neighbour must have
                    // lost health.
                    case Kind::Chain: took = target->health().current() < 5000 && neighbour->health().current() < neighbourHealth; break;
                    // The knockback is recognised by the stun on the target, not by how far it was
                    // moved.
                    case Kind::Knockback: took = s->stunned(); break;
                    case Kind::None: break;
                }
            }
            EXPECT_TRUE(took) << weapon.type << " " << weapon.projectile;
        }
    }
}

}  // namespace
