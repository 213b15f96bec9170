#pragma once
// What the weapon container needs of every weapon kind: damage source, cooldown display and fire
// permission.
namespace Engine {
class Object;
class SceneObject;
}  // namespace Engine

namespace Client::PlayerWeapon {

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

protected:
    virtual ~IPlayerWeapon() = default;
};

}  // namespace Client::PlayerWeapon
