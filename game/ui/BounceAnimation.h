#pragma once
// Pulses its object's local scale between two scales, one swing every 2*pi/speed seconds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Client::Ui {

class BounceAnimation : public Engine::Component {
public:
    static constexpr float _timeRound = 6.2831855f;
    void scales(Engine::Vec3 min, Engine::Vec3 max, float speed) {
        _minScale = min;
        _maxScale = max;
        _speed = speed;
    }
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnLateUpdate() override;

private:
    Engine::Vec3 _minScale = Engine::Vec3::one();
    Engine::Vec3 _maxScale = Engine::Vec3::one();
    float _speed = 1;
    float _time = 0;
};

}  // namespace Client::Ui
