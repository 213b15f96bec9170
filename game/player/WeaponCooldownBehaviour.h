#pragma once
// The fire timing of a clip weapon: while the pointer is held and the weapon may fire, one shot,
// then the rate-of-fire pause; an empty clip reloads for the clip cooldown and refills.
#include "engine/core/Routine.h"
#include "framework/Behaviour.h"

namespace Engine {
class Component;
}

namespace Client::PlayerWeapon {

class WeaponData;

class WeaponCooldownBehaviour : public Tamsel::Behaviour {
public:
    class IWeapon {
    public:
        virtual void Shot() = 0;
        virtual bool canFire() const = 0;

    protected:
        virtual ~IWeapon() = default;
    };

    bool isCooldown() const { return _isCooldown; }
    // Seconds into the current reload; keeps its last value until the next reload begins.
    float cooldown() const { return _cooldown; }

    void Bind(IInjector& injector) override;

protected:
    // Fills the clip and starts the routine on the host component.
    void Enter() override;
    // Stops the routine; the reload state and the clip are left as they are.
    void Exit() override;

private:
    Engine::Routine Process();

    bool _isCooldown = false;
    float _cooldown = 0;
    WeaponData* _weaponData = nullptr;
    IWeapon* _weapon = nullptr;
    Engine::RoutineHandle _routine;
    Engine::Component* _routineHost = nullptr;
};

}  // namespace Client::PlayerWeapon
