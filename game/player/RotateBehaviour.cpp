/*
 * Turns swipes into two rotations. Each tick scales the swipe by the player's settings, then adds
 * it to a yaw sum kept relative to the heading captured on Enter, and to a pitch that lives in the
 * camera pivot itself. Bind has to supply the transform before Enter reads it.
 */
#include "game/player/RotateBehaviour.h"

#include "framework/IInjector.h"
#include "framework/TouchInput.h"
#include "game/services/GameSettings.h"

namespace Client::Playerr {

using namespace Engine;

void RotateBehaviour::Reflect(Reflector& r) {
    Field(r, "_cameraPivot", _cameraPivot);
    Field(r, "_sensitivity", _sensitivity);
    Field(r, "_constraintAngleY", _constraintAngleY, [](float v) { return v >= 0; }, "an angle of 0 or more");
}

void RotateBehaviour::Bind(IInjector& injector) {
    _touchInput.reset(injector.GetExternalLink<Tamsel::TouchInput>());
    _transform = injector.GetInternalLink<Transform>();
}

void RotateBehaviour::Enter() {
    _angle = 0;
    _startAngle = _transform->localEulerAngles().y;
}

void RotateBehaviour::Tick() {
    auto* touch = _touchInput.get();
    Rotate(touch ? touch->percentSwipeDelta() : Vec2{});
}

void RotateBehaviour::Rotate(Vec2 delta) {
    if (auto* settings = GameSettings::Current()) {
        delta.x *= settings->aimSensitivityX();
        delta.y *= settings->aimSensitivityY() * (settings->invertY() ? -1.0f : 1.0f);
    }
    if (Transform* pivot = _cameraPivot.get()) {
        // The pitch is read back every step, so a pitch set elsewhere stays, clamped.
        Vec3 e = pivot->localEulerAngles();
        // An angle of 350 becomes -10 here; unconverted, a slight look upwards would be clamped to
        // kMaxPitch.
        float pitch = e.x > 180 ? e.x - 360 : e.x;
        pitch = Mathf::Clamp(pitch - _sensitivity * delta.y, kMinPitch, kMaxPitch);
        pivot->localEulerAngles({pitch, e.y, e.z});
    }
    // The sum itself is clamped, so dragging past the limit stores nothing up and a drag back
    // turns the player at once.
    _angle = Mathf::Clamp(_angle + delta.x * _sensitivity, -_constraintAngleY, _constraintAngleY);
    _transform->localEulerAngles({0, _angle + _startAngle, 0});
}

}  // namespace Client::Playerr
