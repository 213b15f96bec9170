#pragma once
// The one way drivers hand events to the running world's input: queued now, applied in order at the
// start of the next frame (or of this frame, when called from an InputDriver's Poll).
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class InputFeed {
public:
    // Screen pixels, x right, y up from the bottom-left corner.
    // `touch`: the press is a finger's (what the interface's wording follows, see Input::pointerKind).
    static void PointerDown(Vec2 screen, bool touch = false);
    static void PointerMove(Vec2 screen);
    static void PointerUp();
    // Key names as in InputTypes.h.
    static void KeyDown(std::string_view name);
    static void KeyUp(std::string_view name);
};

}  // namespace Engine
