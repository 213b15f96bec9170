/*
 * Turns the object on each update by speed times frame time, so the rate does not depend on the
 * frame rate.
 */
#include "game/ui/RotateAnimation.h"

#include "engine/content/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Client::Ui {

void RotateAnimation::Reflect(Engine::Reflector& r) { Engine::Field(r, "_speed", _speed); }

void RotateAnimation::OnUpdate() { transform()->Rotate(_speed * Engine::Time::deltaTime()); }

}  // namespace Client::Ui
