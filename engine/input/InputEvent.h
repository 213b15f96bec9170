#pragma once
// One pointer or key event as a driver hands it to the input, applied at the start of a frame.
#include <string>

#include "engine/core/Math.h"

namespace Engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    // Screen pixels, x right, y up from the bottom-left corner. A pointer-up carries the position the
    // pointer was released at (filled in when it is applied).
    Vec2 position;
    std::string key;  // key events only
    // Part of a press that went down on a debug-interface window (set when applied): the interface
    // routing skips it.
    bool debug = false;
    bool touch = false;  // a pointer event from a finger rather than a mouse

    bool isPointer() const { return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
                                    type == InputEventType::PointerUp; }
};

}  // namespace Engine
