#pragma once
// Something on screen a driver can aim the pointer at by its scene path (an input script's
// {"click": "lobby-screen/StartButton"}). Interface elements implement it.
#include "engine/core/Math.h"

namespace Engine {

class IScreenElement {
public:
    virtual ~IScreenElement() = default;
    // Screen pixels, x right, y up from the bottom-left corner. False when the element cannot be seen
    // from any camera just now.
    virtual bool ScreenCenter(Vec2& out) const = 0;
};

}  // namespace Engine
