#pragma once
// The texts on screen right now: on an active root canvas, active in the hierarchy, not empty and
// not fully transparent, with the height they are drawn at and their element's box, in screen pixels
// (y up). Texts on world-space canvases are measured through the canvas's camera; those behind it
// are left out, and so is all drawn before a plain opaque image over the whole screen (the backdrop
// of a screen on top).
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace Engine {

class Text;
class World;

struct ShownText {
    std::string path;        // "root/child/..." as World::Find takes it
    const Text* text = nullptr;
    float px = 0;            // the font size as drawn: top of the tallest letters to the bottom of the lowest
    Rect screenRect;         // the element's rectangle on screen (its bounding box when turned)
};

// In drawing order; `out` is cleared first.
void CollectShownTexts(const World& world, std::vector<ShownText>& out);

}  // namespace Engine
