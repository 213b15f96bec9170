/*
 * Reflects a label's fields after those of Graphic, with a check that the font size is positive.
 */
#include "engine/ui/Text.h"

#include "engine/content/Reflector.h"

namespace Engine {

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    Field(r, "text", _text);
    Field(r, "fontSize", _fontSize, [](int v) { return v > 0; }, "a font size above 0");
    Field(r, "alignment", _alignment);
}

}  // namespace Engine
