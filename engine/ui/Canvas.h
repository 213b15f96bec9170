#pragma once
// The root of an interface tree. Screen space: laid out in canvas units at a reference resolution
// and scaled uniformly to the screen, keeping the reference width (or height, see `match`) — on a
// 540x960 screen a 1080x1920 canvas is drawn at half size. The canvas then owns its object's
// transform: it puts the canvas's lower-left corner at the screen's and makes one world unit one
// pixel, so elements' world positions are screen pixels. A canvas given a landscape reference
// resolution is laid out at that one while the screen is wider than tall, so that a landscape
// window gets a landscape design at a readable size instead of the portrait one shrunk to its height. World space: the object's transform places
// the canvas in the scene, its RectTransform's size is its size in local units, and it is seen
// through `worldCamera` (or the main camera). A canvas inside another canvas is laid out as part of
// the outer one; only root canvases sort and take pointer events.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

class RectTransform;

class Canvas : public Component {
public:
    // A screen-space canvas places its transform as soon as it is active: make a world-space one
    // world-space from the start (switching later leaves the transform where the screen put it).
    explicit Canvas(CanvasRenderMode mode = CanvasRenderMode::ScreenSpace) : _renderMode(mode) {}

    CanvasRenderMode renderMode() const { return _renderMode; }
    void renderMode(CanvasRenderMode v);
    // Higher is drawn over lower and takes pointer events first.
    int sortOrder() const { return _sortOrder; }
    void sortOrder(int v) { _sortOrder = v; }
    Vec2 referenceResolution() const { return _referenceResolution; }
    void referenceResolution(Vec2 v);
    // Zero (the default): the one reference resolution serves every screen shape.
    Vec2 landscapeReferenceResolution() const { return _landscapeReferenceResolution; }
    void landscapeReferenceResolution(Vec2 v);
    // Screen space, a landscape reference resolution set and the screen wider than tall.
    bool landscape() const;
    CanvasMatch match() const { return _match; }
    void match(CanvasMatch v);
    Camera* worldCamera() const { return _worldCamera.get(); }
    void worldCamera(Camera* c) { _worldCamera.reset(c); }

    // Screen pixels per canvas unit (screen space); 1 in world space.
    float scaleFactor() const;
    // Screen space: the screen in canvas units.
    Vec2 size() const;
    // The camera pointer events on this canvas are seen through: null in screen space, else the
    // world camera or, without one, the main camera.
    Camera* eventCamera() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Places a screen-space root and lays out the elements below (layout groups included).
    void Layout();
    // The per-frame pass: a world-space root is laid out again only when something its layout reads
    // changed since it was last laid out (its elements' own placements, the tree's shape, what is
    // active); the element setters lay out at once. Screen-space roots always are (the screen may
    // have changed).
    void LayoutIfChanged();

    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    CanvasRenderMode _renderMode;
    int _sortOrder = 0;
    Vec2 _referenceResolution{1080, 1920};
    Vec2 _landscapeReferenceResolution;
    CanvasMatch _match = CanvasMatch::Width;
    Ref<Camera> _worldCamera;
    std::uint64_t _laidOutStamp = 0;

    std::uint64_t LayoutStamp() const;
};

}  // namespace Engine
