/*
 * Copies the main camera's rotation to the icon row on every late update and, while a pulse runs,
 * scales the icons along half a sine wave. The camera is looked up once at creation and handed to
 * the canvas on activation.
 */
#include "game/ui/CharacterIconsList.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Client::Ui {

void CharacterIconsList::Reflect(Engine::Reflector& r) { Engine::Field(r, "_iconTemplate", _iconTemplate); }

void CharacterIconsList::OnCreate() {
    _camera.reset(Engine::Camera::main());
    if (auto* camera = _camera.get()) _cameraTransform.reset(camera->transform());
}

void CharacterIconsList::OnActivate() {
    if (auto* canvas = sceneObject()->GetComponent<Engine::Canvas>()) canvas->worldCamera(_camera.get());
}

void CharacterIconsList::OnLateUpdate() {
    // Done before the pulse check, so the row keeps facing the screen when no pulse is running.
    if (auto* t = _cameraTransform.get()) transform()->rotation(t->rotation());
    if (_pulseStart < 0) return;
    const float t = static_cast<float>(Engine::World::Current().time() - _pulseStart) / kPulseSeconds;
    // The scale goes from 1 up to 1.6 and back: at 0.15 of 0.3 seconds t is 0.5, the sine is 1 and
    // the scale 1.6. From t = 1 on it is exactly 1.
    const float scale = t < 1 ? 1 + 0.6f * std::sin(3.14159265f * t) : 1;
    for (int i = 0; i < sceneObject()->childCount(); ++i) sceneObject()->GetChild(i)->transform()->localScale(Engine::Vec3::one() * scale);
    // Cleared only after the loop has put every icon back to scale 1; a negative start means idle.
    if (t >= 1) _pulseStart = -1;
}

// A call during a pulse restarts the swing from scale 1.
void CharacterIconsList::Pulse() { _pulseStart = Engine::World::Current().time(); }

void CharacterIconsList::AddIcon(const std::string& sprite) {
    if (!_iconTemplate) return;
    Engine::SceneObject* icon = Engine::Instantiate(_iconTemplate, transform());
    if (!icon) return;
    icon->transform()->localPosition({});
    icon->transform()->localRotation(Engine::Quat::identity());
    if (icon->childCount() > 0)
        if (auto* image = icon->GetChild(0)->GetComponent<Engine::Image>()) image->sprite(sprite);
}

void CharacterIconsList::Clear() {
    for (int i = sceneObject()->childCount() - 1; i >= 0; --i) Engine::Destroy(sceneObject()->GetChild(i));
}

}  // namespace Client::Ui
