#include "engine/navigation/NavMeshTileCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <tuple>

#include <DetourCommon.h>

#include "engine/navigation/NavTileCache.h"

namespace Engine {

namespace {

// Far beyond any level, small enough that Detour's and the crowd's float-to-int conversions of
// positions on the mesh stay in range.
constexpr float kMaxCoordinate = 1e6f;
bool Sane(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

std::string HeaderProblem(const NavTileSetHeader& h) {
    for (float v : h.origin)
        if (!Sane(v)) return "an origin out of range";
    // Detour divides by the cell sizes and the tile's width.
    if (!Sane(h.cellSize) || !Sane(h.cellHeight) || h.cellSize < 1e-3f || h.cellHeight < 1e-3f)
        return "cell sizes out of range";
    for (float v : {h.agentHeight, h.agentRadius, h.maxClimb, h.maxSimplificationError})
        if (!Sane(v) || v < 0) return "agent sizes out of range";
    if (h.tileCells < 1 || h.tileCells > 255) return "a tile size out of range";
    if (h.tilesX < 1 || h.tilesZ < 1 || h.tilesX > kNavMaxTilesPerSide || h.tilesZ > kNavMaxTilesPerSide)
        return "a tile count out of range";
    if (h.layerCount > h.tilesX * h.tilesZ * kNavMaxLayersPerTile) return "more layers than the tiles hold";
    return {};
}

// The tile cache walks a layer's cells through their neighbour bits: one pointing off the grid, or to
// a cell that does not point back, sends it outside the layer.
std::string GridProblem(const dtTileCacheLayerHeader& h, const unsigned char* grids) {
    const int w = h.width, d = h.height;
    const unsigned char* cons = grids + 2 * w * d;
    constexpr int dx[4] = {-1, 0, 1, 0}, dz[4] = {0, 1, 0, -1};
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            for (int dir = 0; dir < 4; ++dir) {
                if (!(cons[x + z * w] & (1 << dir))) continue;
                const int nx = x + dx[dir], nz = z + dz[dir];
                if (nx < 0 || nz < 0 || nx >= w || nz >= d) return "a cell joined to one off its grid";
                if (!(cons[nx + nz * w] & (1 << ((dir + 2) & 3)))) return "a cell joined to one that is not joined back";
            }
    return {};
}

std::string LayerProblem(const NavTileSetHeader& set, const unsigned char* bytes, int size,
                         std::set<std::tuple<int, int, int>>& seen) {
    const int headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
    if (size < headerSize) return "shorter than its header";
    dtTileCacheLayerHeader h;
    std::memcpy(&h, bytes, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return "not a Detour layer of this version";
    if (h.tx < 0 || h.ty < 0 || h.tx >= set.tilesX || h.ty >= set.tilesZ || h.tlayer < 0 ||
        h.tlayer >= kNavMaxLayersPerTile)
        return "a tile outside the grid";
    if (!seen.emplace(h.tx, h.ty, h.tlayer).second) return "a tile given twice";
    // Our builder's layers span the tile and its border; Detour reads a contour around any wider
    // one past its buffers.
    if (h.width != h.height || h.width < set.tileCells || h.width > set.tileCells + 2 * 127) return "a size other than its tile's";
    if (h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy || h.maxy >= h.height) return "a used part off its grid";
    if (h.hmin > h.hmax) return "inverted heights";
    for (int i = 0; i < 3; ++i)
        if (!Sane(h.bmin[i]) || !Sane(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return "bounds out of range";
    // The tile sits where the grid puts it (its border reaching a few cells beyond).
    const float tileSize = static_cast<float>(set.tileCells) * set.cellSize;
    const float border = static_cast<float>(h.width - set.tileCells) * 0.5f * set.cellSize;
    const float expectX = set.origin[0] + static_cast<float>(h.tx) * tileSize - border;
    const float expectZ = set.origin[2] + static_cast<float>(h.ty) * tileSize - border;
    if (std::fabs(h.bmin[0] - expectX) > set.cellSize * 0.5f || std::fabs(h.bmin[2] - expectZ) > set.cellSize * 0.5f)
        return "a tile away from its place in the grid";

    const int gridSize = h.width * h.height;
    std::vector<unsigned char> grids(static_cast<std::size_t>(gridSize) * 3);
    NavLayerCompressor codec;
    int unpacked = 0;
    if (dtStatusFailed(codec.decompress(bytes + headerSize, size - headerSize, grids.data(), gridSize * 3, &unpacked)) ||
        unpacked != gridSize * 3)
        return "grids that do not unpack to its size";
    return GridProblem(h, grids.data());
}

}  // namespace

std::string NavMeshTileCheck::Problem(const std::vector<unsigned char>& tileSet) {
    NavTileSetView view;
    if (!ReadTileSet(tileSet, view)) return "not a tile set, or sizes that do not add up";
    if (std::string p = HeaderProblem(view.header); !p.empty()) return p;
    for (const Mat4& box : view.obstacles)
        for (float v : box.m)
            if (!Sane(v)) return "a carving box out of range";
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t i = 0; i < view.layers.size(); ++i)
        if (std::string p = LayerProblem(view.header, view.layers[i].first, view.layers[i].second, seen); !p.empty())
            return "layer " + std::to_string(i) + " " + p;
    return {};
}

}  // namespace Engine
