#pragma once
// A world-space row of icons above an enemy (the element a resistant enemy can be hurt by), kept
// parallel to the screen and grown with distance so that it never shrinks below a readable height.
// The first time the row is in view it tells the weakness card (once per save) what it shows.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/ui/Camera.h"

namespace Client::Ui {

class CharacterIconsList : public Engine::Component {
public:
    // One more icon as the last child: its first child's image shows `sprite`, its own image the
    // element's badge ("icons/<element>_badge", an outline shape in the element's colour) and its
    // second child's text the element's initial.
    void AddIcon(const std::string& sprite, const std::string& element);
    // Destroys every icon, last first (at the end of the frame).
    void Clear();
    // The elements of the icons, in order.
    const std::vector<std::string>& elements() const { return _elements; }
    // The icons' height on screen in pixels, through the main camera, with the row's scale as it is.
    float iconPixelHeight() const;
    // Swells the row and back over kPulseSeconds: "this is what hurts me".
    void Pulse();
    static constexpr float kPulseSeconds = 0.3f;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnLateUpdate() override;

private:
    // Screen pixels per metre at `position` (0 behind the camera).
    float PixelsPerMetre(Engine::Vec3 position) const;
    void KeepReadable();
    // The row's size factor of a running pulse, 1 outside one.
    float PulseScale();
    void AnnounceWhenInView();

    Engine::TemplateRef _iconTemplate;
    float _iconHeight = 56;       // an icon's height in canvas units
    float _baseScale = 0.01f;     // world metres per canvas unit up close
    float _minPixelHeight = 34;   // never smaller than this on screen
    std::vector<std::string> _elements;
    std::string _firstSprite;
    bool _announced = false;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _cameraTransform;
    double _pulseStart = -1;
};

}  // namespace Client::Ui
