#pragma once
// A sprite drawn over its element's rectangle, tinted by its colour; a filled image shows only the
// part given by its fill amount (health bars, cooldown dials). Takes pointer events by default.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    // Path of the sprite under the content folder, as the renderer loads it; empty draws plain colour.
    const std::string& sprite() const { return _sprite; }
    void sprite(std::string v) { _sprite = std::move(v); }
    // ("type" names the component in content, hence the longer name.)
    ImageType imageType() const { return _type; }
    void imageType(ImageType v) { _type = v; }
    ImageFillMethod fillMethod() const { return _fillMethod; }
    void fillMethod(ImageFillMethod v) { _fillMethod = v; }
    // See ImageFillMethod for what each origin means.
    int fillOrigin() const { return _fillOrigin; }
    void fillOrigin(int v) { _fillOrigin = v; }
    bool fillClockwise() const { return _fillClockwise; }
    void fillClockwise(bool v) { _fillClockwise = v; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void fillAmount(float v) { _fillAmount = Mathf::Clamp01(v); }

    // The drawn area as a polygon in the element's local space, to be drawn as a triangle fan around
    // its first vertex (texture coordinates follow from the position inside the rectangle). Empty
    // when nothing shows. `out` is cleared first and keeps its capacity.
    void GetFillPolygon(std::vector<Vec2>& out) const;

    void Reflect(Reflector& r) override;
    std::string ValidateContent() const override;

private:
    bool _fillClockwise = true;  // first: sits beside the graphic's raycast flag
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    ImageFillMethod _fillMethod = ImageFillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
};

}  // namespace Engine
