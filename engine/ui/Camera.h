#pragma once
// A view into the scene: perspective (vertical field of view) or orthographic (half height), with
// conversions between world, viewport (0..1 from the bottom-left) and screen (pixels) points. Views
// look along the camera's forward (+Z), Y up, X right; the camera's scale is ignored.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Ray.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

class Camera : public Component {
public:
    // The first active camera marked isMain in the running world (in activation order), or null.
    static Camera* main();

    bool orthographic() const { return _orthographic; }
    void orthographic(bool v) { _orthographic = v; }
    float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void fieldOfView(float v) { _fieldOfView = v; }
    float orthographicSize() const { return _orthographicSize; }  // half the view's height, world units
    void orthographicSize(float v) { _orthographicSize = v; }
    float nearClipPlane() const { return _near; }
    void nearClipPlane(float v) { _near = v; }
    float farClipPlane() const { return _far; }
    void farClipPlane(float v) { _far = v; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void clearFlags(CameraClearFlags v) { _clearFlags = v; }
    // The sky colour, or the colour of a SolidColor clear.
    Color backgroundColor() const { return _backgroundColor; }
    void backgroundColor(Color v) { _backgroundColor = v; }
    bool isMain() const { return _isMain; }
    void isMain(bool v) { _isMain = v; }

    // The camera draws the whole screen of the running world.
    Vec2 pixelSize() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    // Screen and viewport points carry the distance along the camera's forward in z.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    // The main camera tells DetailFocus where the player watches from.
    void OnLateUpdate() override;
    void OnDeactivate() override;

private:
    bool _orthographic = false;
    float _fieldOfView = 60;
    float _orthographicSize = 5;
    float _near = 0.3f;
    float _far = 1000;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool _isMain = false;
};

}  // namespace Engine
