#pragma once
// A world-space row of icons above an enemy (the element a resistant enemy can be hurt by), kept
// parallel to the screen.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/ui/Camera.h"

namespace Client::Ui {

class CharacterIconsList : public Engine::Component {
public:
    // One more icon as the last child; its first child's image shows `sprite`.
    void AddIcon(const std::string& sprite);
    // Destroys every icon, last first (at the end of the frame).
    void Clear();
    // Swells every icon and back over kPulseSeconds: "this is what hurts me".
    void Pulse();
    static constexpr float kPulseSeconds = 0.3f;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnLateUpdate() override;

private:
    Engine::TemplateRef _iconTemplate;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _cameraTransform;
    double _pulseStart = -1;
};

}  // namespace Client::Ui
