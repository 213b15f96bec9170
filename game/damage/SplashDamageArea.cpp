/*
 * Runs the whole effect from OnFirstFrame: particles, delayed removal, sound, then one damage pass
 * around the object's position. Damage, source and radius are read at that moment, so later
 * changes have no effect on the pass. _lifetime only decides how long the object stays afterwards.
 */
#include "game/damage/SplashDamageArea.h"

#include "engine/core/World.h"
#include "game/damage/SphereDamage.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"

namespace Client::Weapon {

using namespace Engine;

void SplashDamageArea::Reflect(Reflector& r) {
    Field(r, "_fx", _fx);
    Field(r, "_layerMask", _layerMask);
    Field(r, "_lifetime", _lifetime, [](float v) { return v >= 0; }, "a lifetime of 0 seconds or more");
    Field(r, "_radius", _radius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "_damage", _damage);
    Field(r, "_impactSound", _impactSound);
}

void SplashDamageArea::OnFirstFrame() {
    if (auto* fx = _fx.get()) fx->Play();
    Engine::Destroy(sceneObject(), _lifetime);
    GameSounds::Play(_impactSound.c_str());
    if (SphereDamage::Apply(transform()->position(), _radius, _layerMask, _damage, _source.get(), _overlaps))
        Game::LevelStatistics::ReportHit();
}

}  // namespace Client::Weapon
