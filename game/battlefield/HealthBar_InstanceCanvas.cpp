/*
 * Passes the fill fraction on to the bar image and copies the camera's rotation in the late
 * update.
 */
#include "game/battlefield/HealthBar_InstanceCanvas.h"

#include "engine/content/Reflector.h"
#include "engine/core/Transform.h"

namespace Client::Game {

void HealthBar_InstanceCanvas::Reflect(Engine::Reflector& r) { Engine::Field(r, "barImage", barImage); }

// Looked up once: a main camera chosen later is not picked up here.
void HealthBar_InstanceCanvas::OnCreate() { _camera.reset(Engine::Camera::main()); }

void HealthBar_InstanceCanvas::OnLateUpdate() {
    if (auto* camera = _camera.get()) transform()->rotation(camera->transform()->rotation());
}

void HealthBar_InstanceCanvas::fillAmount(float value) {
    if (auto* bar = barImage.get()) bar->fillAmount(value);
    _fillAmount = value;
}

}  // namespace Client::Game
