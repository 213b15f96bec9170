#pragma once
// Turns walkable triangles and carving boxes (world space) into a tile set: the ground cut into square
// tiles of Detour tile-cache layers (see NavTileCache), from which the navigation mesh is made.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Voxel and agent sizes the mesh is built for, in metres and degrees.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;     // horizontal voxel size: smaller follows edges closer, costs more
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;  // the mesh keeps this far from walls; wider agents brush them
    float agentHeight = 2.0f;  // lower clearances are not walkable
    float maxClimb = 0.4f;     // steps up to this height are walkable
    float maxSlope = 45.0f;
    // Agents the crowd holds before it has to grow: room for a level's waves of a few hundred.
    int crowdCapacity = 512;
};

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshBuildSettings& settings) : _settings(settings) {}

    // Triangles count as walkable from either side when flat enough; steeper ones only block.
    // Triangles naming a vertex that is not there are skipped.
    void AddTriangles(std::span<const Vec3> vertices, std::span<const int> triangles);
    // Carves the footprint of the unit box [-0.5, 0.5]^3 placed by `boxToWorld` out of every mesh
    // made from the set. The navigation world carves its obstacles itself, as they come and go.
    void AddObstacle(const Mat4& boxToWorld) { _obstacles.push_back(boxToWorld); }
    bool empty() const { return _triangles.empty(); }
    // Identifies everything a build reads (settings, triangles, carved footprints): a mesh baked
    // from input with the same hash is the mesh a build would give now.
    std::uint64_t InputHash() const;

    // The tile set; empty when nothing is walkable, also empty with `error` set when the build fails.
    std::vector<unsigned char> Build(std::string& error) const;

    // Cells along a tile's side: small enough that a tree rebuilds a tile in a fraction of a
    // millisecond, large enough that a level has some dozens of tiles.
    static constexpr int kTileCells = 32;

private:
    NavMeshBuildSettings _settings;
    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<Mat4> _obstacles;
};

}  // namespace Engine
