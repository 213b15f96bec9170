#pragma once
// Turns its object at a constant rate about its own axes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Client::Ui {

class RotateAnimation : public Engine::Component {
public:
    void speed(Engine::Vec3 degreesPerSecond) { _speed = degreesPerSecond; }
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnUpdate() override;

private:
    Engine::Vec3 _speed;  // degrees per second about local X, Y, Z
};

}  // namespace Client::Ui
