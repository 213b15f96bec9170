#pragma once
// A flat bar in its object's XY plane, centred on the object: a background rectangle with a fill
// over part of it, from the left edge, covering `fillAmount` of the space inside the border. Drawn
// in the see-through pass, back to front; whoever owns it turns it (to the camera, for a health bar).
// The look of a world-space canvas with two images, at the cost of one small component.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class FxWorld;

class FilledBar : public Component {
public:
    ~FilledBar() override;

    // Width and height in the object's local units.
    Vec2 size() const { return _size; }
    void size(Vec2 v) { _size = v; }
    // How far the fill's space sits inside the background on every side.
    float border() const { return _border; }
    void border(float v) { _border = v; }
    Color color() const { return _color; }
    void color(Color v) { _color = v; }
    Color backgroundColor() const { return _backgroundColor; }
    void backgroundColor(Color v) { _backgroundColor = v; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void fillAmount(float v) { _fillAmount = Mathf::Clamp01(v); }

    // The two rectangles in local space, as drawn: the background, then the fill (empty at 0, or
    // when the border leaves no room).
    void GetRects(Vec2& backMin, Vec2& backMax, Vec2& fillMin, Vec2& fillMax) const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Vec2 _size{1, 0.15f};
    float _border = 0;
    float _fillAmount = 1;
    Color _color{};
    Color _backgroundColor{0, 0, 0, 0.7f};
    FxWorld* _fx = nullptr;
};

}  // namespace Engine
