#pragma once
// What a pointer event tells its handler.
#include "engine/core/Math.h"

namespace Engine {

class Camera;

struct PointerEventData {
    // Screen pixels, x right, y up from the bottom-left corner.
    Vec2 position;
    // Drag events: the movement since the previous drag event of this press (the first one: since
    // the press), so the deltas of a drag add up to its whole movement. Other events: the movement
    // since the previous pointer event of this press.
    Vec2 delta;
    Vec2 pressPosition;
    // The camera of the canvas that received the press; null for a screen-space canvas. Valid during
    // the call only.
    Camera* pressEventCamera = nullptr;
};

}  // namespace Engine
