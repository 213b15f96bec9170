#include "engine/fx/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Engine::MeshBuilder {

namespace {

struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> idx;

    int Add(Vec3 p, Vec3 normal, Vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    void Triangle(int a, int b, int c) { idx.insert(idx.end(), {a, b, c}); }
    // Corners in order a, a+u, a+u+v, a+v where Cross(u, v) is the outward normal.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_unique<Mesh>();
        m->name(name);
        m->vertices(std::move(v));
        m->normals(std::move(n));
        m->uvs(std::move(uv));
        m->indices(std::move(idx));
        return m;
    }
};

// A flat rectangle centred on `c` spanning ±u and ±v; Cross(u, v) points out of its front.
void Face(Builder& b, Vec3 c, Vec3 u, Vec3 v) {
    Vec3 normal = Cross(u, v).normalized();
    int i0 = b.Add(c - u - v, normal, {0, 0});
    int i1 = b.Add(c + u - v, normal, {1, 0});
    int i2 = b.Add(c + u + v, normal, {1, 1});
    int i3 = b.Add(c - u + v, normal, {0, 1});
    b.Quad(i0, i1, i2, i3);
}

// Rows of a surface of revolution, each with segments + 1 vertices (the seam repeated). Row r+1
// lies below row r, so Cross(around, down) points outwards.
struct Ring {
    float y, radius;
    Vec3 normalAt(float angle) const { return {std::cos(angle) * nx, ny, std::sin(angle) * nx}; }
    float nx, ny;  // normal in the profile plane (radial, up)
    float v;       // texture row
};

void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    int first = static_cast<int>(b.v.size());
    for (const Ring& ring : rings)
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            b.Add({std::cos(a) * ring.radius, ring.y, std::sin(a) * ring.radius}, ring.normalAt(a),
                  {static_cast<float>(j) / static_cast<float>(segments), ring.v});
        }
    int row = segments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int j = 0; j < segments; ++j) {
            int a = first + static_cast<int>(r) * row + j, bb = a + 1, c = a + row + 1, d = a + row;
            // A ring of radius 0 is a pole: one of the quad's triangles would be degenerate.
            if (rings[r].radius > 0) b.Triangle(a, bb, c);
            if (rings[r + 1].radius > 0) b.Triangle(a, c, d);
        }
}

// A flat disc at height y facing up (up = true) or down.
void Disc(Builder& b, float y, float radius, int segments, bool up) {
    Vec3 normal = up ? Vec3::up() : Vec3::down();
    int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
        float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int j = 0; j < segments; ++j) {
        int r0 = centre + 1 + j, r1 = centre + 1 + (j + 1) % segments;
        if (up)
            b.Triangle(centre, r1, r0);
        else
            b.Triangle(centre, r0, r1);
    }
}

// Rings of a sphere of `radius` from polar angle t0 to t1 (0 = top) in `steps` bands, its centre at
// height yOffset; the texture row runs from the bottom to the top of a shape `totalHeight` tall.
void SphereRings(std::vector<Ring>& out, float radius, float t0, float t1, int steps, float yOffset, float totalHeight) {
    for (int i = 0; i <= steps; ++i) {
        float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(steps);
        float s = std::sin(t), c = std::cos(t);
        // Exact zero at the poles keeps the pole test in Revolve reliable.
        float ringRadius = (i == 0 && t0 == 0) || (i == steps && t1 == kPi) ? 0.0f : radius * s;
        float y = yOffset + radius * c;
        out.push_back({y, ringRadius, s, c, (y + totalHeight * 0.5f) / totalHeight});
    }
}

}  // namespace

std::unique_ptr<Mesh> Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    Face(b, x, y, z);    // +X
    Face(b, -x, z, y);   // -X
    Face(b, y, z, x);    // +Y
    Face(b, -y, x, z);   // -Y
    Face(b, z, x, y);    // +Z
    Face(b, -z, y, x);   // -Z
    return b.Finish("Box");
}

std::unique_ptr<Mesh> Plane(Vec2 size) {
    Builder b;
    Face(b, Vec3::zero(), {0, 0, size.y * 0.5f}, {size.x * 0.5f, 0, 0});
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> Sphere(float radius, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    std::vector<Ring> rings;
    SphereRings(rings, radius, 0, kPi, std::max(2, segments / 2), 0, 2 * radius);
    Revolve(b, rings, segments);
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    Revolve(b, {{h, radius, 1, 0, 1}, {-h, radius, 1, 0, 0}}, segments);
    Disc(b, h, radius, segments, true);
    Disc(b, -h, radius, segments, false);
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    height = std::max(height, 2 * radius);
    Builder b;
    float straight = height * 0.5f - radius;
    int steps = std::max(1, segments / 4);
    std::vector<Ring> rings;
    // Two hemispheres; the band between their equators is the straight part.
    SphereRings(rings, radius, 0, kPi * 0.5f, steps, straight, height);
    std::size_t top = rings.size();
    SphereRings(rings, radius, kPi * 0.5f, kPi, steps, -straight, height);
    // Without a straight part the two equators coincide: keep one, or its band would be flat.
    if (straight <= 0) rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(top));
    Revolve(b, rings, segments);
    return b.Finish("Capsule");
}

std::unique_ptr<Mesh> Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    float slant = std::sqrt(radius * radius + height * height);
    float nx = slant > 0 ? height / slant : 0, ny = slant > 0 ? radius / slant : 1;
    // The apex is a ring of radius 0: one vertex per segment, each with its side's normal.
    Revolve(b, {{h, 0, nx, ny, 1}, {-h, radius, nx, ny, 0}}, segments);
    Disc(b, -h, radius, segments, false);
    return b.Finish("Cone");
}

}  // namespace Engine::MeshBuilder
