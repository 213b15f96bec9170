#pragma once
// A sprite drawn from simple shapes, as content describes it (assets/sprites/<name>.json), for
// icons that need no image file. Shapes are painted in order over a transparent square; positions
// are fractions of the sprite, (0, 0) lower-left, (1, 1) upper-right.
//   {"type": "SpriteDescription", "size": 128, "shapes": [
//     {"shape": "Circle", "center": [0.5, 0.5], "radius": 0.4, "color": "#ffd700"},
//     {"shape": "Line", "from": [0.2, 0.5], "to": [0.8, 0.5], "width": 0.08, "color": [1, 1, 1]}]}
#include <array>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/render/PixelImage.h"

namespace Engine {

// Circle: centre and radius, a ring when innerRadius > 0. Rect: min and max corners, rounded by
// cornerRadius. Polygon: points in order (any winding; even-odd fill). Line: from, to, width.
enum class SpriteShapeKind { Circle, Rect, Polygon, Line };

template <>
struct EnumNames<SpriteShapeKind> {
    static constexpr std::array<EnumEntry, 4> entries{{{"Circle", 0}, {"Rect", 1}, {"Polygon", 2}, {"Line", 3}}};
};

struct SpriteShape {
    SpriteShapeKind shape = SpriteShapeKind::Circle;
    Color color;
    Vec2 center{0.5f, 0.5f};
    float radius = 0.5f;
    float innerRadius = 0;
    Vec2 min{0, 0}, max{1, 1};
    float cornerRadius = 0;
    std::vector<Vec2> points;
    Vec2 from, to;
    float width = 0.05f;

    // Whether the point (sprite fractions) is inside the shape.
    bool Contains(Vec2 p) const;
    void Reflect(Reflector& r);
};

class SpriteDescription : public Asset {
public:
    int size() const { return _size; }
    const std::vector<SpriteShape>& shapes() const { return _shapes; }
    void shapes(std::vector<SpriteShape> s) { _shapes = std::move(s); }

    // Paints the shapes, 4x4 samples per pixel for smooth edges.
    void Rasterize(PixelImage& out) const;

    void Reflect(Reflector& r) override;

private:
    int _size = 128;
    std::vector<SpriteShape> _shapes;
};

}  // namespace Engine
