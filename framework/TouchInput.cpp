/*
 * Gathers drag events in _delta and turns them into one published value per update.
 */
#include "framework/TouchInput.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Tamsel {

void TouchInput::OnActivate() { _percentSwipeDelta = {}; }

void TouchInput::OnDrag(const Engine::PointerEventData& eventData) {
    _delta.x += eventData.delta.x;
    _delta.y += eventData.delta.y;
}

// On a 1000 by 2000 screen, drags of 30 and 20 right publish x = 0.05.
void TouchInput::OnUpdate() {
    Engine::Vec2 screen = Engine::World::Current().screenSize();
    float side = std::min(screen.x, screen.y);
    _percentSwipeDelta = side > 0 ? Engine::Vec2{_delta.x / side, _delta.y / side} : Engine::Vec2{};
    _delta = {};
}

}  // namespace Tamsel
