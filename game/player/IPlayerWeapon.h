#pragma once
// What the weapon container needs of every weapon kind: damage source, cooldown display and fire
// permission.
#include <cmath>
#include <limits>

namespace Engine {
class Object;
class SceneObject;
}  // namespace Engine

namespace Client::PlayerWeapon {

// `damage` times `scale`, rounded to the nearest point and saturated at the int range.
inline int ScaledDamage(int damage, float scale) {
    const double scaled = std::round(static_cast<double>(damage) * static_cast<double>(scale));
    return scaled >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(scaled);
}

class IPlayerWeapon {
public:
    virtual void source(Engine::Object* value) = 0;
    virtual Engine::Object* source() const = 0;
    virtual bool isCooldown() const = 0;
    // 0 rising to 1 over a recovery (may end slightly above 1); keeps its last value afterwards.
    virtual float cooldownNormalized() const = 0;
    virtual float cooldownDuration() const = 0;
    // Written every frame by the container.
    virtual void canFire(bool value) = 0;
    virtual Engine::SceneObject* sceneObject() const = 0;
    // Makes this copy stronger by the element's bought ranks: damage times `damageScale`, the pauses
    // between shots divided by `rateScale`. Called once, right after the weapon is made.
    virtual void ApplyRanks(float damageScale, float rateScale) { (void)damageScale, (void)rateScale; }

protected:
    virtual ~IPlayerWeapon() = default;
};

}  // namespace Client::PlayerWeapon
