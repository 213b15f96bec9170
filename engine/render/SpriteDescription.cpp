/*
 * Turns a list of simple shapes into a square RGBA image on the CPU. Reflect fills and checks the
 * fields; Rasterize then tests sample points in every pixel against the shapes, blends the hits in
 * list order and averages them. Shapes use fractions with y up while the image is written from the
 * top row down, so Rasterize flips y.
 */
#include "engine/render/SpriteDescription.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Held to 0..1, so the distance past an end is measured to that end and lines get round caps.
    // When a equals b, t is 0 and the line becomes a dot.
    float t = len2 > 0 ? Mathf::Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0;
    Vec2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

bool SpriteShape::Contains(Vec2 p) const {
    switch (shape) {
        case SpriteShapeKind::Circle: {
            Vec2 d = p - center;
            float r2 = d.x * d.x + d.y * d.y;
            return r2 <= radius * radius && r2 >= innerRadius * innerRadius;
        }
        case SpriteShapeKind::Rect: {
            if (p.x < min.x || p.y < min.y || p.x > max.x || p.y > max.y) return false;
            // Limited to half the shorter side so the inset rectangle does not turn inside out: a
            // 1 by 0.2 rectangle with cornerRadius 0.5 gets r = 0.1.
            float r = std::min(cornerRadius, std::min(max.x - min.x, max.y - min.y) * 0.5f);
            if (r <= 0) return true;
            // Outside the rounded corner: farther than r from the inset rectangle.
            float cx = Mathf::Clamp(p.x, min.x + r, max.x - r), cy = Mathf::Clamp(p.y, min.y + r, max.y - r);
            return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
        }
        case SpriteShapeKind::Polygon: {
            bool inside = false;
            // j trails i by one, starting at the last point, so the closing edge is tested too.
            // With no points the loop does not run and the result is false.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                Vec2 a = points[i], b = points[j];
                // Counts the edges crossed by a ray going right from p. The first test passes only
                // when a.y and b.y differ, so the division is never by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        }
        case SpriteShapeKind::Line:
            return SegmentDistance(p, from, to) <= width * 0.5f;
    }
    return false;
}

void SpriteShape::Reflect(Reflector& r) {
    Field(r, "shape", shape);
    Field(r, "color", color);
    Field(r, "center", center);
    Field(r, "radius", radius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "innerRadius", innerRadius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "min", min);
    Field(r, "max", max);
    Field(r, "cornerRadius", cornerRadius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "points", points);
    Field(r, "from", from);
    Field(r, "to", to);
    Field(r, "width", width, [](float v) { return v > 0; }, "a width above 0");
    // Checked after all the fields are read, since it needs both the kind and the points.
    if (r.reading() && shape == SpriteShapeKind::Polygon && points.size() < 3)
        r.Fail("a polygon with at least 3 points");
}

void SpriteDescription::Reflect(Reflector& r) {
    Field(r, "size", _size, [](int v) { return v >= 1 && v <= 1024; }, "a size of 1 to 1024 pixels");
    Field(r, "shapes", _shapes);
}

void SpriteDescription::Rasterize(PixelImage& out) const {
    constexpr int kSamples = 4;
    out.Resize(_size, _size);
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x) {
            // Premultiplied "over" per sample, averaged.
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid: with size 128, the first one of
                    // pixel (0, 0) is at x = 0.125 / 128 and y = 1 - 0.125 / 128, the upper-left
                    // corner.
                    Vec2 p{(x + (sx + 0.5f) / kSamples) / _size, 1.0f - (y + (sy + 0.5f) / kSamples) / _size};
                    float c[4] = {0, 0, 0, 0};
                    for (const SpriteShape& s : _shapes) {
                        if (!s.Contains(p)) continue;
                        float a = s.color.a;
                        c[0] = s.color.r * a + c[0] * (1 - a);
                        c[1] = s.color.g * a + c[1] * (1 - a);
                        c[2] = s.color.b * a + c[2] * (1 - a);
                        c[3] = a + c[3] * (1 - a);
                    }
                    for (int i = 0; i < 4; ++i) acc[i] += c[i];
                }
            unsigned char* px = &out.rgba[(static_cast<std::size_t>(y) * _size + x) * 4];
            float a = acc[3] / (kSamples * kSamples);
            for (int i = 0; i < 3; ++i) {
                // Divides by the summed alpha to undo the premultiplying, so edges keep their
                // colour: 4 of 16 samples in opaque white give colour 255 and alpha 64, not a
                // grey.
                float straight = acc[3] > 0 ? acc[i] / acc[3] : 0;
                px[i] = static_cast<unsigned char>(std::lround(Mathf::Clamp01(straight) * 255));
            }
            px[3] = static_cast<unsigned char>(std::lround(Mathf::Clamp01(a) * 255));
        }
}

}  // namespace Engine
