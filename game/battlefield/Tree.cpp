/*
 * Breaks a tree once its health is used up. TakeDamage lowers the health and, at zero, spawns the
 * loose pieces, throws the coins and then destroys the tree's object. Both spawning methods place
 * their copies by the tree's transform, so they run before the destruction.
 */
#include "game/battlefield/Tree.h"

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/progression/PhysicCoin.h"

namespace Client::Environment {

using namespace Engine;

void Tree::Reflect(Reflector& r) {
    Field(r, "_health", _health);
    Field(r, "_physicModel", _physicModel);
    Field(r, "_physicCoinTemplate", _physicCoinTemplate);
    // Each coin is a physics body of its own: a broken tree must not flood the scene.
    Field(r, "_physicCoinsCount", _physicCoinsCount, [](int v) { return v >= 0 && v <= 100; },
          "a _physicCoinsCount of 0 to 100");
}

std::string Tree::ValidateContent() const {
    if (!_physicModel) return "a _physicModel template";
    if (!_physicCoinTemplate) return "a _physicCoinTemplate template";
    return {};
}

void Tree::TakeDamage(int damage, Object* /*source*/) {
    if (_broken) return;
    _health.Take(damage);
    if (!_health.isZero()) return;
    // Set before anything is spawned, so a further hit cannot create a second set of pieces and
    // coins.
    _broken = true;
    CreatePhysicModel();
    CreateCoins();
    Engine::Destroy(sceneObject());
}

void Tree::CreatePhysicModel() {
    if (!_physicModel) return;
    const Transform* t = transform();
    SceneObject* model = Instantiate(_physicModel, t->position(), t->rotation());
    if (!model) return;
    // The copy gets only position and rotation when made; the scale is carried over so that the
    // pieces match the tree's size.
    model->transform()->localScale(t->localScale());
    const Vec3 centre = t->position() + Vec3::up() * kPiecesCentreHeight;
    for (int i = 0; i < model->childCount(); ++i) {
        auto* body = model->GetChild(i)->GetComponent<Rigidbody>();
        if (!body) continue;
        // Each piece flies straight away from the centre 1.3 m up, at 2 to 6 m per second, so
        // those below it start downwards.
        body->velocity((body->position() - centre).normalized() * Random::Range(2.0f, 6.0f));
    }
    // Removing the parent after 4 seconds takes all its pieces with it.
    Engine::Destroy(model, kPhysicModelLifetime);
}

void Tree::CreateCoins() {
    if (!_physicCoinTemplate) return;
    const Vec3 start = transform()->position() + Vec3::up() * kCoinsHeight;
    for (int i = 0; i < _physicCoinsCount; ++i) {
        SceneObject* copy = Instantiate(_physicCoinTemplate, start, Quat::identity());
        auto* coin = copy ? copy->GetComponent<PhysicCoin>() : nullptr;
        if (!coin) continue;
        // Not normalised on purpose: its length is about 1.03.
        const Vec3 direction = Quat::AngleAxis(Random::value() * 360.0f, Vec3::up()) * Vec3{0, 0.9f, 0.5f};
        // A random turn about the vertical spreads the coins around the tree, each rising at about
        // 61 degrees. With the length of 1.03, speeds run from about 6.2 to 8.2.
        coin->velocity(direction * Random::Range(6.0f, 8.0f));
    }
}

}  // namespace Client::Environment
