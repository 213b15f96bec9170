/*
 * Computes a bar's background and fill rectangles, and keeps the bar listed in its world's FxWorld
 * while it is active.
 */
#include "engine/fx/FilledBar.h"

#include <algorithm>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FxWorld.h"

namespace Engine {

// Applies only when the bar is still listed, since OnDeactivate clears the pointer.
FilledBar::~FilledBar() {
    if (_fx) _fx->Remove(this);
}

void FilledBar::GetRects(Vec2& backMin, Vec2& backMax, Vec2& fillMin, Vec2& fillMax) const {
    backMax = _size * 0.5f;
    backMin = backMax * -1.0f;
    fillMin = {backMin.x + _border, backMin.y + _border};
    // The max turns a border too wide for the bar into an empty fill instead of an inverted one.
    fillMax = {std::max(fillMin.x, backMax.x - _border), std::max(fillMin.y, backMax.y - _border)};
    // Width 1, border 0.05 and amount 0.5 give a fill from -0.45 to 0.
    fillMax.x = fillMin.x + (fillMax.x - fillMin.x) * _fillAmount;
}

void FilledBar::Reflect(Reflector& r) {
    Field(r, "size", _size, [](Vec2 v) { return v.x >= 0 && v.y >= 0; }, "a size of 0 or more in both axes");
    Field(r, "border", _border, [](float v) { return v >= 0; }, "a border of 0 or more");
    Field(r, "color", _color);
    Field(r, "backgroundColor", _backgroundColor);
    Field(r, "fillAmount", _fillAmount, [](float v) { return v >= 0 && v <= 1; }, "a fill amount from 0 to 1");
}

void FilledBar::OnActivate() {
    if (World* w = sceneObject()->world()) {
        _fx = &w->System<FxWorld>();
        _fx->Add(this);
    }
}

void FilledBar::OnDeactivate() {
    if (_fx) _fx->Remove(this);
    _fx = nullptr;
}

}  // namespace Engine
