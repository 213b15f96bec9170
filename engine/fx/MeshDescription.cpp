/*
 * Turns a mesh description into a mesh. With no shape set, Resolve hands back the mesh asset,
 * which may be null; otherwise it looks the shape up in a cache and builds it on first request,
 * centred on the origin and then moved to the description's centre.
 */
#include "engine/fx/MeshDescription.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/fx/Mesh.h"
#include "engine/fx/MeshBuilder.h"

namespace Engine {

namespace {
using Key = std::tuple<int, float, float, float, float, float, int, float, float, float>;

std::unique_ptr<Mesh> BuildCentred(const MeshDescription& d) {
    switch (d.shape) {
        case MeshShape::Box: return MeshBuilder::Box(d.size);
        case MeshShape::Plane: return MeshBuilder::Plane({d.size.x, d.size.z});
        case MeshShape::Sphere: return MeshBuilder::Sphere(d.radius, d.segments);
        case MeshShape::Cylinder: return MeshBuilder::Cylinder(d.radius, d.height, d.segments);
        case MeshShape::Capsule: return MeshBuilder::Capsule(d.radius, d.height, d.segments);
        case MeshShape::Cone: return MeshBuilder::Cone(d.radius, d.height, d.segments);
        case MeshShape::None: break;
    }
    return nullptr;
}

std::unique_ptr<Mesh> Build(const MeshDescription& d) {
    auto mesh = BuildCentred(d);
    if (mesh && !(d.center == Vec3::zero())) {
        std::vector<Vec3> moved = mesh->vertices();
        for (Vec3& v : moved) v = v + d.center;
        // Goes through the setter so that the bounds move too; a shift leaves normals, uvs and
        // indices valid.
        mesh->vertices(std::move(moved));
    }
    return mesh;
}
}  // namespace

const Mesh* MeshDescription::Resolve() const {
    if (shape == MeshShape::None) return mesh.get();
    static std::map<Key, std::unique_ptr<Mesh>> cache;
    // Each field that affects the geometry has to be in the key, or different shapes would share
    // one mesh. Fields a shape ignores count too: boxes that differ only in radius get separate,
    // equal meshes.
    Key key{static_cast<int>(shape), size.x, size.y, size.z, radius, height, segments, center.x, center.y, center.z};
    auto& slot = cache[key];
    if (!slot) slot = Build(*this);
    return slot.get();
}

void MeshDescription::Reflect(Reflector& r) {
    auto nonNegative = [](float v) { return v >= 0; };
    Field(r, "shape", shape);
    Field(r, "size", size, [](Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }, "sizes of 0 or more");
    Field(r, "radius", radius, nonNegative, "a radius of 0 or more");
    Field(r, "height", height, nonNegative, "a height of 0 or more");
    // The upper limit keeps a typo from building millions of triangles.
    Field(r, "segments", segments, [](int v) { return v >= 3 && v <= 256; }, "3 to 256 segments");
    Field(r, "center", center);
    // Relies on shape having been read above.
    Field(r, "mesh", mesh, [this](const Ref<Mesh>& m) { return !m || shape == MeshShape::None; },
          "either a shape or a mesh asset, not both");
}

}  // namespace Engine
