#pragma once
// Padding inside a rectangle, in canvas units.
#include "engine/content/Reflector.h"

namespace Engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Reflector& r) {
        Field(r, "left", left);
        Field(r, "right", right);
        Field(r, "top", top);
        Field(r, "bottom", bottom);
    }
};

}  // namespace Engine
