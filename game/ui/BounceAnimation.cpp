/*
 * Each late update moves a phase on by frame time times speed, then blends the two scales by the
 * sine of that phase.
 */
#include "game/ui/BounceAnimation.h"

#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Client::Ui {

void BounceAnimation::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_minScale", _minScale);
    Engine::Field(r, "_maxScale", _maxScale);
    Engine::Field(r, "_speed", _speed);
}

void BounceAnimation::OnLateUpdate() {
    _time = std::fmod(_time + Engine::Time::deltaTime() * _speed, _timeRound);
    // Sine's -1..1 becomes 0..1; phase 0 gives 0.5, so the pulse starts midway between the scales.
    float k = Engine::Mathf::Clamp(std::sin(_time) * 0.5f + 0.5f, 0.0f, 1.0f);
    transform()->localScale(_minScale + (_maxScale - _minScale) * k);
}

}  // namespace Client::Ui
