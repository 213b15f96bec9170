/*
 * Picks a camera and schedules the object's own destruction at creation, then copies the camera's
 * rotation in each late update.
 */
#include "game/ui/WorldTweenLabel.h"

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

void WorldTweenLabel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_label", _label); }

void WorldTweenLabel::OnCreate() {
    Engine::Camera* camera = nullptr;
    // Only a SharedObject on this very object is asked, not one on its parents.
    if (auto* injector = sceneObject()->GetComponent<SharedObject>()) camera = injector->GetExternalLink<Engine::Camera>();
    // A scene that does not publish its camera still has a main one.
    _camera.reset(camera ? camera : Engine::Camera::main());
    // The delay runs from creation, so a later SetText does not prolong the label's life.
    Engine::Destroy(sceneObject(), kLifetime);
}

void WorldTweenLabel::OnLateUpdate() {
    if (auto* camera = _camera.get()) transform()->rotation(camera->transform()->rotation());
}

void WorldTweenLabel::SetText(const std::string& text) {
    if (auto* label = _label.get()) label->text(text);
}

}  // namespace Client::Ui
