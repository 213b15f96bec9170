#pragma once
// Turns the player's view by dragging: sideways drags yaw the player object within a window
// around the heading it had when switched on, vertical drags pitch the camera pivot.
#include "engine/content/Reflector.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "framework/Behaviour.h"
#include "framework/TouchInput.h"


namespace Client::Playerr {

class RotateBehaviour : public Tamsel::Behaviour {
public:
    // The furthest the player turns either way from where it started, in degrees.
    float constraintAngleY() const { return _constraintAngleY; }
    // Pitch limits, down positive. Far enough down to aim at the middle of an attacker standing at
    // the foot of the door, a metre in front of it (76.5 degrees from the player's eye).
    static constexpr float kMinPitch = -50.0f;
    static constexpr float kMaxPitch = 80.0f;

    void Bind(IInjector& injector) override;
    void Reflect(Engine::Reflector& r) override;

protected:
    // Re-centres the yaw window on the current heading.
    void Enter() override;
    void Tick() override;

private:
    // One rotation step for a drag of `delta` lengths of the screen's shorter side.
    void Rotate(Engine::Vec2 delta);

    Engine::Ref<Engine::Transform> _cameraPivot;
    float _sensitivity = 1;
    float _constraintAngleY = 60;
    float _angle = 0;
    float _startAngle = 0;
    Engine::Transform* _transform = nullptr;
    Engine::Ref<Tamsel::TouchInput> _touchInput;
};

}  // namespace Client::Playerr
