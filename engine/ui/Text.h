#pragma once
// A text label drawn inside its element's rectangle. Does not take pointer events unless told to.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& text() const { return _text; }
    void text(std::string v) { _text = std::move(v); }
    // Canvas units.
    int fontSize() const { return _fontSize; }
    void fontSize(int v) { _fontSize = v; }
    TextAnchor alignment() const { return _alignment; }
    void alignment(TextAnchor v) { _alignment = v; }

    void Reflect(Reflector& r) override;

private:
    std::string _text;
    int _fontSize = 32;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
};

}  // namespace Engine
