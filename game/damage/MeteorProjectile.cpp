/*
 * Runs a meteor strike from activation to removal. Activation starts the model's fall and a
 * delayed call of the same length, so damage lands as the model reaches the object's position. The
 * object itself marks the target and does not move.
 */
#include "game/damage/MeteorProjectile.h"

#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/damage/SphereDamage.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"

namespace Client::Weapon {

using namespace Engine;

void MeteorProjectile::Reflect(Reflector& r) {
    Field(r, "_meteor", _meteor);
    Field(r, "_impactFx", _impactFx);
    Field(r, "_layerMask", _layerMask);
    Field(r, "_radius", _radius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "_damage", _damage);
    Field(r, "_impactSound", _impactSound);
}

void MeteorProjectile::OnActivate() {
    // A random heading turns the model's start offset with it: meteors come in from varying sides.
    transform()->rotation(Quat::Euler(0, Random::value() * 360.0f, 0));
    if (auto* meteor = _meteor.get()) Tween::LocalMove(meteor, Vec3::zero(), kFallDuration).SetEase(Ease::Linear);
    Invoke([this] { ApplyDamage(); }, kFallDuration);
}

void MeteorProjectile::ApplyDamage() {
    // Hides just the model; the object stays for the effect and is destroyed two seconds later,
    // three after activation.
    if (auto* meteor = _meteor.get()) meteor->sceneObject()->SetActive(false);
    if (auto* fx = _impactFx.get()) fx->Play();
    Engine::Destroy(sceneObject(), kLingerAfterImpact);
    GameSounds::Play(_impactSound.c_str());
    // Reports at most one hit per meteor, however many targets the radius covers.
    if (SphereDamage::Apply(transform()->position(), _radius, _layerMask, _damage, _source.get(), _overlaps))
        Game::LevelStatistics::ReportHit();
}

}  // namespace Client::Weapon
