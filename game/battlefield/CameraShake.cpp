#include "game/battlefield/CameraShake.h"

#include "engine/animation/Tween.h"
#include "engine/content/Reflector.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"
#include "game/services/GameSettings.h"

namespace Client::Game {

void CameraShake::Shake() {
    if (auto* settings = GameSettings::Current(); settings && !settings->screenShake()) return;
    Engine::Transform* t = _cameraTransform.get();
    // The castle and the player come from separate templates: without an authored camera, the
    // main camera of the moment is the one to shake.
    if (!t)
        if (auto* camera = Engine::Camera::main()) t = camera->transform();
    if (t) Engine::Tween::ShakeRotation(t, 0.5f, {1.5f, 1.5f, 1.5f}, 10, 90, true);
}

void CameraShake::OnUpdate() {
    if (Engine::Input::Get().keyPressedThisFrame("F5")) Shake();
}

void CameraShake::Reflect(Engine::Reflector& r) { Engine::Field(r, "_cameraTransform", _cameraTransform); }

}  // namespace Client::Game
