/*
 * Collects walkable triangles and box obstacles, then turns them into the data of a single Detour
 * tile. Build runs the Recast stages in order: voxels, filtered spans, compact field, regions,
 * contours, polygons and height detail. It leaves the collected input unchanged, so InputHash
 * gives the same value before and after it. An empty result with an empty error means there is
 * nothing to walk on; with an error text, the build failed.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

// Beyond this many columns a build would take seconds and hundreds of megabytes: reject it.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

// Build returns early in many places; these deleters give each Recast object back through its
// matching free function.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line or points coincide.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of a few points (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
    if (pts.size() < 3) return pts;
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // A point is pushed at most once in each of the two passes, so twice the count is enough room.
    std::vector<Vec2> hull(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The second pass walks back from the point before the last. The bound `lower` keeps it from
    // popping the end of the first chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped. The corners
    // of a unit square leave five entries, cut to four.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

void NavMeshBuilder::AddTriangles(std::span<const Vec3> vertices, std::span<const int> triangles) {
    // Taken before the new vertices go in: with 4 vertices already stored, index 2 of this call
    // becomes 6.
    const int base = static_cast<int>(_vertices.size() / 3);
    const int n = static_cast<int>(vertices.size());
    for (Vec3 v : vertices) _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with an index outside this call's vertices is skipped. Its vertices stay, and
        // still count towards the bounds and the hash.
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= n) continue;
        _triangles.insert(_triangles.end(), {base + a, base + b, base + c});
    }
}

void NavMeshBuilder::AddObstacle(const Mat4& boxToWorld) {
    std::vector<Vec2> corners;
    Obstacle o{{}, INFINITY, -INFINITY};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sides of a unit cube centred on the origin: i = 5 gives
        // (0.5, -0.5, 0.5).
        Vec3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        Vec3 w = boxToWorld.MultiplyPoint3x4(local);
        corners.push_back({w.x, w.z});
        // Build starts the cut maxClimb below minY, so a box floating slightly above the ground
        // still blocks it: with a climb of 0.4, a bottom at 0.3 cuts from -0.1.
        o.minY = std::min(o.minY, w.y);
        o.maxY = std::max(o.maxY, w.y);
    }
    for (Vec2 c : Hull(std::move(corners))) o.footprint.insert(o.footprint.end(), {c.x, 0.0f, c.y});
    // Nine floats are three points. A box flattened to a line or a point seen from above has no
    // area to cut and is dropped.
    if (o.footprint.size() >= 9) _obstacles.push_back(std::move(o));
}

std::uint64_t NavMeshBuilder::InputHash() const {
    // FNV-1a over the bytes of every value a build reads; the first word names this layout.
    std::uint64_t h = 1469598103934665603ull;
    auto bytes = [&](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    auto value = [&](auto v) { bytes(&v, sizeof v); };
    // Counts as 64 bits whatever size_t is, so that a 32-bit build (the browser's) reads the same bakes.
    auto count = [&](std::size_t n) { value(static_cast<std::uint64_t>(n)); };
    // The constants inside Build are not hashed: after changing one, old bakes still match unless
    // this word changes too.
    value(std::uint32_t{1});
    const NavMeshBuildSettings& s = _settings;
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope}) value(f);
    // Each length goes in ahead of its data, so values cannot shift from one list to the next and
    // hash alike. The order of adding counts as well.
    count(_vertices.size());
    bytes(_vertices.data(), _vertices.size() * sizeof(float));
    count(_triangles.size());
    bytes(_triangles.data(), _triangles.size() * sizeof(int));
    count(_obstacles.size());
    for (const Obstacle& o : _obstacles) {
        count(o.footprint.size());
        bytes(o.footprint.data(), o.footprint.size() * sizeof(float));
        value(o.minY);
        value(o.maxY);
    }
    return h;
}

std::vector<unsigned char> NavMeshBuilder::Build(std::string& error) const {
    error.clear();
    if (_triangles.empty()) return {};
    const NavMeshBuildSettings& s = _settings;
    // Written as a negated "all valid" test so that NaN, which fails every comparison, is rejected
    // too.
    if (!(s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.maxClimb >= 0)) {
        error = "navigation mesh settings need positive cell sizes and agent height";
        return {};
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding is on the cautious side: height and radius up, climb down. With cells 0.3 high, a
    // height of 2 becomes 7 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count grid cells, so their size in the world changes with cellSize: at 0.25, 64
    // cells cover 4 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const int nverts = static_cast<int>(_vertices.size() / 3);
    const int ntris = static_cast<int>(_triangles.size() / 3);
    rcCalcBounds(_vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Span tops round up to whole cells: aligned like this the lowest ground stays at its own height
    // instead of a cell above it.
    cfg.bmin[1] -= cfg.ch * 0.99f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits so that the product cannot wrap. At a cell size of 0.25 the limit is a
    // square 1024 units wide.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        error = "walkable area too large for the cell size";
        return {};
    }

    // Flat enough from either side, so authored triangles need no particular winding.
    const float minNormalY = std::cos(s.maxSlope * kDeg2Rad);
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    for (int t = 0; t < ntris; ++t) {
        const float* a = &_vertices[static_cast<std::size_t>(_triangles[t * 3]) * 3];
        const float* b = &_vertices[static_cast<std::size_t>(_triangles[t * 3 + 1]) * 3];
        const float* c = &_vertices[static_cast<std::size_t>(_triangles[t * 3 + 2]) * 3];
        Vec3 n = Cross(Vec3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, Vec3{c[0] - a[0], c[1] - a[1], c[2] - a[2]});
        float len = n.magnitude();
        // The length test drops degenerate triangles and avoids dividing by zero. Steep triangles
        // are still rasterized, as unwalkable surface, so they can block what lies under them.
        if (len > 1e-12f && std::fabs(n.y) / len >= minNormalY) areas[t] = RC_WALKABLE_AREA;
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, _vertices.data(), nverts, _triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "could not rasterize the walkable geometry";
        return {};
    }
    // This filter can make spans walkable again, so it runs before the two that remove ledges and
    // low ceilings; run later it would undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not build the compact heightfield";
        return {};
    }
    // The compact field holds what the later stages need, so the larger one is freed early to
    // lower peak memory.
    solid.reset();
    // Carved before erosion so that the mesh also keeps an agent radius away from obstacles.
    for (const Obstacle& o : _obstacles)
        rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3),
                             o.minY - s.maxClimb, o.maxY, RC_NULL_AREA, *chf);
    // Regions are grown from the distance field, which must be built after erosion to describe the
    // shrunken area. The border size is 0 because the whole mesh is one tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not partition the walkable area";
        return {};
    }

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Each stage reads the one before; the detail mesh also samples heights from the compact
    // field, which therefore stays alive until here.
    if (!cset || !pmesh || !dmesh || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the navigation polygons";
        return {};
    }
    if (pmesh->npolys == 0) return {};  // everything was too steep, too low or too narrow
    // Polygons hold 16-bit vertex indices, and 0xffff marks an unused corner.
    if (pmesh->nverts >= 0xffff) {
        error = "navigation mesh has too many vertices for one tile";
        return {};
    }
    // The default query filter only walks polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // These parameters only point into pmesh and dmesh, so both must live until the tile data is
    // created.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg; the vertices stay in cells and are scaled
    // by cs and ch.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not create the navigation mesh data";
        return {};
    }
    // Copied so that Detour's buffer goes back to Detour's allocator; the vector is the form
    // DetourUtil::CreateNavMesh takes.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace Engine
