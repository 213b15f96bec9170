#pragma once
// Delivers the primary pointer's events of each frame (step 1, after input) to interface elements:
// pointer down and up, click, begin drag, drag, end drag. The element hit is the topmost raycast
// target under the pointer: screen-space canvases before world-space ones, then higher sort order,
// then the canvas activated later; inside a canvas, later siblings and deeper children are on top.
// A press that moves `dragThreshold` pixels or more from where it went down becomes a drag (when a
// drag handler is found above the pressed element) and then gives no click; otherwise releasing
// over an element whose click handler is the press's gives a click.
#include <functional>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class SceneObject;
struct InputEvent;

class PointerEventRouter : public FrameSystem {
public:
    static PointerEventRouter& Get();

    float dragThreshold() const { return _dragThreshold; }
    void dragThreshold(float pixels) { _dragThreshold = pixels; }

    // The topmost raycast target under a screen point, or null; `camera` receives the event camera
    // of its canvas.
    SceneObject* Raycast(Vec2 screenPoint, Camera** camera = nullptr);

    // Called after every click that reached a click handler (the game plays its click sound).
    void onClick(std::function<void()> callback) { _onClick = std::move(callback); }

    void PlatformEvents(World& world) override;

private:
    void Route(const InputEvent& e);
    PointerEventData Data(Vec2 position, Vec2 delta) const;

    float _dragThreshold = 10;
    bool _pressed = false;
    bool _dragging = false;
    Vec2 _pressPosition, _lastPosition, _lastDragPosition;
    Ref<Camera> _pressCamera;
    Ref<SceneObject> _pressHit, _clickTarget, _dragTarget;
    std::vector<Canvas*> _order;  // reused
    std::function<void()> _onClick;
};

}  // namespace Engine
