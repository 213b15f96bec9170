#pragma once
// The castle the player defends: its health, where attackers stand at the door, and the blows
// they land. Its health can carry over from one level to the next through the store.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/Health.h"

namespace Client::Game {

class Enemy;

class Castle : public Engine::Component {
public:
    Health& health() { return _health; }
    const Health& health() const { return _health; }
    bool isAlive() const { return _health.current() != 0; }

    // A random point across the door (castle X +- sizeX/2, castle Z) at the caller's height.
    Engine::Vec3 GetAttackPoint(Engine::Vec3 position) const;
    // Blows on a fallen castle change nothing and do not shake. The statistics count apart the
    // damage from an attacker outside the player's view as it strikes.
    void TakeDamage(int damage, const Enemy* attacker = nullptr);
    // Damaging blows taken since the castle was made; the health bar flashes once for each.
    int blows() const { return _blows; }

    bool useLevelSharedHealth() const { return _useLevelSharedHealth; }
    void useLevelSharedHealth(bool v) { _useLevelSharedHealth = v; }
    float sizeX() const { return _sizeX; }
    void sizeX(float v) { _sizeX = v; }

    void Reflect(Engine::Reflector& r) override;
    // Its health bar divides by the maximum: a castle without authored health is refused.
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    // Runs on scene unload too: the next level may continue from what is left.
    void OnDeactivate() override;

private:
    int levelSharedHealth() const;
    void levelSharedHealth(int value);

    Health _health;
    bool _useLevelSharedHealth = false;
    float _sizeX = 0;
    int _blows = 0;
    Engine::Ref<CameraShake> _cameraShake;
};

}  // namespace Client::Game
