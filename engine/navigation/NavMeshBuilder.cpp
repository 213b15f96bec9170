/*
 * Gathers walkable triangles and carving boxes, then voxelises the ground tile by tile with Recast
 * and packs the resulting layers into one byte buffer. AddTriangles only stores input; Build is
 * const and works from scratch on each call, and InputHash digests the same stored input. Boxes
 * are not rasterised here: Build copies their matrices into the output, and NavTileCache carves
 * them when it loads the set. The buffer holds a header, the matrices, then each layer behind its
 * 32-bit size, which is the order ReadTileSet expects.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/navigation/NavTileCache.h"

namespace Engine {

namespace {

// Beyond this many columns a build would take seconds and hundreds of megabytes: reject it.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

// Recast objects must go back through Recast's own free functions; these deleters do that on
// Build's early returns too.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

void Append(std::vector<unsigned char>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
}

}  // namespace

void NavMeshBuilder::AddTriangles(std::span<const Vec3> vertices, std::span<const int> triangles) {
    // Indices count from the first vertex of this call, so base shifts them past those already
    // stored: with 4 vertices held, triangle 0, 1, 2 is kept as 4, 5, 6.
    const int base = static_cast<int>(_vertices.size() / 3);
    const int n = static_cast<int>(vertices.size());
    for (Vec3 v : vertices) _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= n) continue;
        _triangles.insert(_triangles.end(), {base + a, base + b, base + c});
    }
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
    // Constants inside Build, such as the simplification error, are not hashed, so changing one
    // needs a new number here to stop old hashes matching.
    value(std::uint32_t{2});
    value(std::int32_t{kTileCells});
    const NavMeshBuildSettings& s = _settings;
    // crowdCapacity is left out because Build does not read it. A new setting that Build reads
    // must be added here, or outdated bakes would still match.
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope}) value(f);
    // Each count goes in ahead of its data, which makes the boundaries between the arrays part of
    // the hash.
    count(_vertices.size());
    bytes(_vertices.data(), _vertices.size() * sizeof(float));
    count(_triangles.size());
    bytes(_triangles.data(), _triangles.size() * sizeof(int));
    count(_obstacles.size());
    for (const Mat4& o : _obstacles) bytes(o.m, sizeof o.m);
    return h;
}

std::vector<unsigned char> NavMeshBuilder::Build(std::string& error) const {
    error.clear();
    if (_triangles.empty()) return {};
    const NavMeshBuildSettings& s = _settings;
    // Written as a negated "all hold" test so that a NaN, which fails every comparison, is
    // rejected as well.
    if (!(s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.maxClimb >= 0)) {
        error = "navigation mesh settings need positive cell sizes and agent height";
        return {};
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up while climb rounds down, so rounding to voxels errs towards less
    // walkable ground. The defaults give 2.0 / 0.1 = 20 cells of height, 0.4 / 0.1 = 4 of climb,
    // and 0.5 / 0.2 = 2.5, rounded up to 3, of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxSimplificationError = 1.3f;

    const int nverts = static_cast<int>(_vertices.size() / 3);
    const int ntris = static_cast<int>(_triangles.size() / 3);
    // There is at least one vertex to bound here, since AddTriangles stores a triangle only when
    // its indices name vertices of the same call.
    rcCalcBounds(_vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Span tops round up to whole cells: aligned like this the lowest ground stays at its own height
    // instead of a cell above it.
    cfg.bmin[1] -= cfg.ch * 0.99f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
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
        // The normal's y over its length is the cosine of the slope. At the default 45 degrees the
        // limit is about 0.707: a 30 degree ramp gives 0.866 and passes, a 60 degree one gives 0.5
        // and stays unwalkable. The length test keeps degenerate triangles from dividing by zero.
        if (len > 1e-12f && std::fabs(n.y) / len >= minNormalY) areas[t] = RC_WALKABLE_AREA;
    }

    // Each tile is rasterised with a border wide enough for erosion and region building to see past
    // its edges, so neighbouring tiles meet seamlessly.
    const int tileCells = kTileCells;
    const float tileSize = static_cast<float>(tileCells) * cfg.cs;
    // Rounds up so that a partly filled last tile is still built: 70 cells give (70 + 31) / 32 = 3
    // tiles.
    const int tilesX = (cfg.width + tileCells - 1) / tileCells;
    const int tilesZ = (cfg.height + tileCells - 1) / tileCells;
    if (tilesX > kNavMaxTilesPerSide || tilesZ > kNavMaxTilesPerSide) {
        error = "walkable area too large for the cell size";
        return {};
    }
    cfg.tileSize = tileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    // From here on width and height describe one bordered tile, not the whole area. With the
    // defaults the border is 3 + 3 = 6 cells and the side 32 + 12 = 44.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Layer sizes and used ranges are narrowed to unsigned char below, so the grid's side has to
    // fit in a byte.
    if (cfg.width > 255) {
        error = "agent radius too large for the cell size";
        return {};
    }
    // The tile loop overwrites the x and z of cfg.bmin, so the whole grid's corner is kept for
    // placing tiles and for the header's origin.
    const float gridMin[3] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};

    std::vector<float> triMinX(static_cast<std::size_t>(ntris)), triMaxX(triMinX.size()), triMinZ(triMinX.size()),
        triMaxZ(triMinX.size());
    for (int t = 0; t < ntris; ++t) {
        float lox = INFINITY, hix = -INFINITY, loz = INFINITY, hiz = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* v = &_vertices[static_cast<std::size_t>(_triangles[t * 3 + k]) * 3];
            lox = std::min(lox, v[0]);
            hix = std::max(hix, v[0]);
            loz = std::min(loz, v[2]);
            hiz = std::max(hiz, v[2]);
        }
        triMinX[t] = lox, triMaxX[t] = hix, triMinZ[t] = loz, triMaxZ[t] = hiz;
    }

    std::vector<std::vector<unsigned char>> layers;
    rcContext ctx(false);
    NavLayerCompressor compressor;
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            // Only x and z change per tile; y keeps the bounds of the whole geometry, so all tiles
            // measure height from one base. With the defaults a tile is 6.4 wide and its border
            // 1.2, so tile 1 spans 5.2 to 14.0 from the grid's corner.
            cfg.bmin[0] = gridMin[0] + tx * tileSize - cfg.borderSize * cfg.cs;
            cfg.bmin[2] = gridMin[2] + tz * tileSize - cfg.borderSize * cfg.cs;
            cfg.bmax[0] = gridMin[0] + (tx + 1) * tileSize + cfg.borderSize * cfg.cs;
            cfg.bmax[2] = gridMin[2] + (tz + 1) * tileSize + cfg.borderSize * cfg.cs;
            tileTris.clear();
            tileAreas.clear();
            for (int t = 0; t < ntris; ++t)
                if (triMaxX[t] >= cfg.bmin[0] && triMinX[t] <= cfg.bmax[0] && triMaxZ[t] >= cfg.bmin[2] &&
                    triMinZ[t] <= cfg.bmax[2]) {
                    // The indices still refer to the full vertex array, which the rasteriser gets
                    // whole; tileAreas must stay parallel, one entry per triangle.
                    tileTris.insert(tileTris.end(), &_triangles[t * 3], &_triangles[t * 3] + 3);
                    tileAreas.push_back(areas[t]);
                }
            if (tileTris.empty()) continue;

            std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
            if (!solid ||
                !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
                !rcRasterizeTriangles(&ctx, _vertices.data(), nverts, tileTris.data(), tileAreas.data(),
                                      static_cast<int>(tileAreas.size()), *solid, cfg.walkableClimb)) {
                error = "could not rasterize the walkable geometry";
                return {};
            }
            // The order matters: this filter makes low steps walkable again and would undo the
            // ledge filter if it ran after it. The next two then drop ledges and spans without
            // headroom.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

            std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
            std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
            // Short-circuiting runs these steps in order. Erosion has to precede the layers,
            // because NavTileCache takes them as already eroded and grows only its obstacles by
            // the agent radius.
            if (!chf || !lset || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
                !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
                error = "could not partition the walkable area";
                return {};
            }
            if (lset->nlayers > kNavMaxLayersPerTile) {
                error = "walkable geometry stacked too many floors deep";
                return {};
            }
            for (int i = 0; i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                // Detour calls the second grid axis y, but it runs along world z here, as do miny
                // and maxy; heights are in hmin and hmax.
                header.ty = tz;
                header.tlayer = i;
                rcVcopy(header.bmin, layer.bmin);
                rcVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                         &data, &size))) {
                    error = "could not store a tile's layer";
                    return {};
                }
                // The buffer comes from Detour's allocator, so it is copied and then released with
                // dtFree.
                layers.emplace_back(data, data + size);
                dtFree(data);
            }
        }
    if (layers.empty()) return {};  // everything was too steep, too low or too narrow

    NavTileSetHeader header{};
    std::copy(std::begin(kNavTileSetMagic), std::end(kNavTileSetMagic), header.magic);
    header.version = kNavTileSetVersion;
    std::copy(gridMin, gridMin + 3, header.origin);
    header.cellSize = cfg.cs;
    header.cellHeight = cfg.ch;
    header.agentHeight = s.agentHeight;
    header.agentRadius = s.agentRadius;
    header.maxClimb = s.maxClimb;
    header.maxSimplificationError = cfg.maxSimplificationError;
    header.tileCells = tileCells;
    header.tilesX = tilesX;
    header.tilesZ = tilesZ;
    header.obstacleCount = static_cast<std::int32_t>(_obstacles.size());
    header.layerCount = static_cast<std::int32_t>(layers.size());
    std::vector<unsigned char> out;
    Append(out, &header, sizeof header);
    for (const Mat4& o : _obstacles) Append(out, o.m, sizeof o.m);
    for (const auto& layer : layers) {
        const auto size = static_cast<std::uint32_t>(layer.size());
        // Packed layers differ in length, so the reader needs each size to find the next one.
        Append(out, &size, sizeof size);
        Append(out, layer.data(), layer.size());
    }
    return out;
}

}  // namespace Engine
