/*
 * Turns an image's fill settings into the polygon to draw. Simple and linear fills give a
 * rectangle, cut down from one side when filled; a radial fill gives a fan from the centre through
 * the edge points and corners its sweep passes. The same fields are reflected as content, and
 * ValidateContent checks the origin against the fill method.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
int OriginCount(ImageFillMethod m) { return m == ImageFillMethod::Radial360 ? 4 : 2; }

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
    float a = degrees * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger component pushes the direction out to the edge: 0 degrees gives (1,
    // 0), 45 gives (1, 1).
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

float Wrap360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void Image::GetFillPolygon(std::vector<Vec2>& out) const {
    out.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float f = _type == ImageType::Simple ? 1.0f : _fillAmount;
    if (f <= 0) return;
    if (_type == ImageType::Simple || _fillMethod != ImageFillMethod::Radial360) {
        if (_type == ImageType::Filled && _fillMethod == ImageFillMethod::Horizontal) {
            float w = r.width * f;
            // Origin 1 keeps the far side fixed: width 200 at fill 0.25 moves x by 150 and leaves
            // 50.
            if (_fillOrigin == 1) r.x += r.width - w;
            r.width = w;
        } else if (_type == ImageType::Filled) {
            float h = r.height * f;
            if (_fillOrigin == 1) r.y += r.height - h;
            r.height = h;
        }
        out.insert(out.end(), {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}});
        return;
    }
    // Radial: angles are taken in the unit square and then stretched over the rectangle, so the
    // corners sit at the diagonals whatever the rectangle's shape.
    static constexpr std::array<float, 4> kStart{270, 0, 90, 180};  // bottom, right, top, left
    static constexpr std::array<float, 4> kCorners{45, 135, 225, 315};
    // The setter takes any integer, so the clamp keeps the index inside the table.
    const float start = kStart[static_cast<std::size_t>(std::clamp(_fillOrigin, 0, 3))];
    const float sweep = 360.0f * f;
    const float dir = _fillClockwise ? -1.0f : 1.0f;
    Vec2 c = r.center(), half = r.size() * 0.5f;
    auto place = [&](float degrees) {
        Vec2 e = SquareEdge(degrees);
        return Vec2{c.x + e.x * half.x, c.y + e.y * half.y};
    };
    out.push_back(c);
    out.push_back(place(start));
    std::array<float, 4> passed{};
    std::size_t n = 0;
    for (float corner : kCorners) {
        // Degrees from the start in the fill's direction. Clockwise from the bottom (270) at half
        // fill, the sweep is 180: corner 135 lies 135 along and corner 225 lies 45 along, so both
        // are passed, but out of order, hence the sort.
        float along = Wrap360((corner - start) * dir);
        if (along > 0 && along < sweep) passed[n++] = along;
    }
    for (std::size_t i = 1; i < n; ++i)  // at most four: an insertion sort
        for (std::size_t j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
    for (std::size_t i = 0; i < n; ++i) out.push_back(place(start + dir * passed[i]));
    // At full fill this lands on the start point again and closes the fan.
    out.push_back(place(start + dir * sweep));
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    Field(r, "sprite", _sprite);
    Field(r, "imageType", _type);
    Field(r, "fillMethod", _fillMethod);
    Field(r, "fillOrigin", _fillOrigin);
    Field(r, "fillClockwise", _fillClockwise);
    Field(r, "fillAmount", _fillAmount, [](float v) { return v >= 0 && v <= 1; }, "a fill amount from 0 to 1");
}

std::string Image::ValidateContent() const {
    int n = OriginCount(_fillMethod);
    if (_fillOrigin < 0 || _fillOrigin >= n)
        return "fillOrigin " + std::to_string(_fillOrigin) + " for this fill method: 0 to " + std::to_string(n - 1);
    return {};
}

}  // namespace Engine
