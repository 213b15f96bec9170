#pragma once
// A simple periodic shooter: launches a projectile every `_shotPeriod` seconds while the pointer is
// held; no damage, source or shot message.
#include "engine/content/Reflector.h"
#include "engine/core/Transform.h"
#include "framework/Behaviour.h"

namespace Client::PlayerWeapon {

class ShotBehaviour : public Tamsel::Behaviour {
public:
    void shotPoint(Engine::Transform* value) { _shotPoint.reset(value); }
    void projectileTemplate(Engine::TemplateRef value) { _projectileTemplate = std::move(value); }

    void Reflect(Engine::Reflector& r) override;

protected:
    void Tick() override;

private:
    float _shotPeriod = 1;
    float _force = 10;
    Engine::TemplateRef _projectileTemplate;
    Engine::Ref<Engine::Transform> _shotPoint;
    float _time = 0;
};

}  // namespace Client::PlayerWeapon
