/*
 * Checks procedural meshes by their counts, bounds and triangle directions, then the step from a
 * description to a mesh, and last the computing of normals. MeshBuilder makes a new mesh per call,
 * while MeshDescription::Resolve hands out a shared one for equal descriptions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/fx/MeshBuilder.h"
#include "engine/fx/MeshDescription.h"

using namespace Engine;

namespace {

struct ShapeCase {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> build;
    int vertices;
    int indices;
    Bounds bounds;
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

}  // namespace

TEST(MeshBuilder, ShapesHaveTheirCountsBoundsAndOutwardFacingTriangles) {
    // The box keeps 4 vertices for each of its 6 faces, 24 in all, so that faces have their own
    // normals. The sphere of 16 segments has 8 bands: 2 at the poles with 16 triangles and 6 with
    // 32, which makes 224 triangles or 672 indices. A capsule's height includes its caps, so 3
    // spans -1.5 to 1.5, while 0.2 is less than the two radii together and leaves only the sphere.
    const ShapeCase cases[] = {
        {"box", [] { return MeshBuilder::Box({1, 2, 3}); }, 24, 36, {{-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}}},
        {"plane", [] { return MeshBuilder::Plane({4, 2}); }, 4, 6, {{-2, 0, -1}, {2, 0, 1}}},
        // 8 rings of 17 (the seam repeated); the pole bands have one triangle per segment.
        {"sphere", [] { return MeshBuilder::Sphere(0.5f, 16); }, 9 * 17, 6 * 16 * 7, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"coarse sphere: only pole bands", [] { return MeshBuilder::Sphere(1, 4); }, 3 * 5, 6 * 4, {{-1, -1, -1}, {1, 1, 1}}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 16); }, 4 * 16 + 4, 12 * 16, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}},
        {"capsule", [] { return MeshBuilder::Capsule(0.5f, 3, 16); }, 10 * 17, 12 * 16 * 4, {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
        {"capsule shorter than its caps is a sphere", [] { return MeshBuilder::Capsule(0.5f, 0.2f, 16); }, 9 * 17, 6 * 16 * 7,
         {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"cone", [] { return MeshBuilder::Cone(1, 2, 16); }, 2 * 17 + 17, 6 * 16, {{-1, -1, -1}, {1, 1, 1}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.build();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(static_cast<int>(mesh->indices().size()), c.indices);
        ExpectNear(mesh->bounds().min, c.bounds.min, "bounds min");
        ExpectNear(mesh->bounds().max, c.bounds.max, "bounds max");
        // Asserted because the loops below index normals and uvs by vertex number.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uvs().size(), mesh->vertices().size());
        for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
            EXPECT_NEAR(mesh->normals()[i].magnitude(), 1.0f, 1e-4f) << "normal " << i;
            Vec2 uv = mesh->uvs()[i];
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "uv " << i;
        }
        ASSERT_EQ(mesh->indices().size() % 3, 0u);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        for (std::size_t t = 0; t < mesh->indices().size(); t += 3) {
            int a = mesh->indices()[t], b = mesh->indices()[t + 1], d = mesh->indices()[t + 2];
            ASSERT_TRUE(a >= 0 && b >= 0 && d >= 0 && a < mesh->vertexCount() && b < mesh->vertexCount() &&
                        d < mesh->vertexCount());
            // The cross product's length is twice the triangle's area, so a length near 0 means
            // that corners coincide or lie on a line.
            Vec3 face = Cross(v[b] - v[a], v[d] - v[a]);
            ASSERT_GT(face.magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
            // The winding agrees with the vertex normals, and every shape is convex around the origin.
            EXPECT_GT(Dot(face, n[a] + n[b] + n[d]), 0) << "triangle " << t / 3;
            // The plane passes through the origin, which makes this product 0, hence "or equal"
            // and the small allowance for rounding.
            EXPECT_GE(Dot(face, (v[a] + v[b] + v[d]) / 3.0f), -1e-6f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshDescription, EqualDescriptionsShareOneBuiltMeshAndNoneWithoutAssetIsNoMesh) {
    MeshDescription a;
    a.shape = MeshShape::Box;
    a.size = {1, 2, 3};
    MeshDescription b = a;
    MeshDescription c = a;
    c.size = {1, 2, 4};
    ASSERT_NE(a.Resolve(), nullptr);
    // Pointers are compared, not contents: equal fields give the very same mesh, and a change in
    // size.z alone gives another.
    EXPECT_EQ(a.Resolve(), b.Resolve());
    EXPECT_NE(a.Resolve(), c.Resolve());
    EXPECT_FLOAT_EQ(c.Resolve()->bounds().size().z, 4);
    EXPECT_EQ(MeshDescription{}.Resolve(), nullptr);
    // A shape moved off the origin (a limb hanging below its joint) is a mesh of its own.
    MeshDescription hanging = a;
    // The box is 2 high, so a centre at y = -1 puts its top at the origin and its bottom at -2.
    // The shared mesh of a must not be moved along with it.
    hanging.center = {0, -1, 0};
    ASSERT_NE(hanging.Resolve(), a.Resolve());
    EXPECT_EQ(hanging.Resolve()->bounds().center(), (Vec3{0, -1, 0}));
    EXPECT_EQ(hanging.Resolve()->bounds().size(), a.Resolve()->bounds().size());
    EXPECT_EQ(a.Resolve()->bounds().center(), Vec3::zero());

    Mesh asset;
    asset.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    MeshDescription fromAsset;
    // The asset is a local variable, so the description may only refer to it and not own it. It is
    // declared first and so outlives the description.
    fromAsset.mesh.reset(&asset);
    EXPECT_EQ(fromAsset.Resolve(), &asset);
}

TEST(Mesh, RecalculatedNormalsAverageTheTrianglesAroundAVertex) {
    // Two triangles folded along the x axis: one facing +y, one facing -z.
    Mesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    // From vertex 0 the edges (0, 0, 1) and (1, 0, 0) give the normal (0, 1, 0), and (0, 1, 0) and
    // (1, 0, 0) give (0, 0, -1). Vertices 0 and 1 are in both triangles, so their normal is the
    // sum brought to length 1, about (0, 0.707, -0.707).
    m.indices({0, 2, 1, 0, 3, 1});
    m.RecalculateNormals();
    ExpectNear(m.normals()[2], {0, 1, 0}, "only in the +y triangle");
    ExpectNear(m.normals()[3], {0, 0, -1}, "only in the -z triangle");
    ExpectNear(m.normals()[0], Vec3{0, 1, -1}.normalized(), "shared edge");
}
