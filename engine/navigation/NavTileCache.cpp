#include "engine/navigation/NavTileCache.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

dtStatus NavLayerCompressor::compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                                      int maxCompressedSize, int* compressedSize) {
    int out = 0;
    for (int i = 0; i < bufferSize;) {
        int run = 1;
        while (i + run < bufferSize && run < 255 && buffer[i + run] == buffer[i]) ++run;
        if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[out++] = static_cast<unsigned char>(run);
        compressed[out++] = buffer[i];
        i += run;
    }
    *compressedSize = out;
    return DT_SUCCESS;
}

dtStatus NavLayerCompressor::decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                                        int maxBufferSize, int* bufferSize) {
    if (compressedSize < 0 || compressedSize % 2 != 0) return DT_FAILURE | DT_INVALID_PARAM;
    int out = 0;
    for (int i = 0; i < compressedSize; i += 2) {
        const int run = compressed[i];
        if (run == 0 || out + run > maxBufferSize) return DT_FAILURE | DT_INVALID_PARAM;
        std::memset(buffer + out, compressed[i + 1], static_cast<std::size_t>(run));
        out += run;
    }
    *bufferSize = out;
    return DT_SUCCESS;
}

bool ReadTileSet(const std::vector<unsigned char>& bytes, NavTileSetView& out) {
    out = {};
    if (bytes.size() < sizeof(NavTileSetHeader)) return false;
    std::memcpy(&out.header, bytes.data(), sizeof(NavTileSetHeader));
    const NavTileSetHeader& h = out.header;
    if (std::memcmp(h.magic, kNavTileSetMagic, 4) != 0 || h.version != kNavTileSetVersion) return false;
    if (h.obstacleCount < 0 || h.obstacleCount > kNavMaxBuiltInObstacles || h.layerCount < 1 ||
        h.layerCount > kNavMaxTilesPerSide * kNavMaxTilesPerSide)
        return false;
    std::size_t at = sizeof(NavTileSetHeader);
    const std::size_t boxes = static_cast<std::size_t>(h.obstacleCount) * sizeof(Mat4);
    if (bytes.size() - at < boxes) return false;
    out.obstacles.resize(static_cast<std::size_t>(h.obstacleCount));
    for (Mat4& m : out.obstacles) {
        std::memcpy(m.m, bytes.data() + at, sizeof m.m);
        at += sizeof m.m;
    }
    out.layers.reserve(static_cast<std::size_t>(h.layerCount));
    for (int i = 0; i < h.layerCount; ++i) {
        std::uint32_t size = 0;
        if (bytes.size() - at < sizeof size) return false;
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (bytes.size() - at < size || size > 0x7fffffffu) return false;
        out.layers.emplace_back(bytes.data() + at, static_cast<int>(size));
        at += size;
    }
    return at == bytes.size();
}

NavTileCache::NavTileCache() = default;
// The mesh frees its tiles' polygons, the cache the layers it copied.
NavTileCache::~NavTileCache() = default;

// The default query filter only walks polygons with a flag set; carved cells make no polygons.
void NavTileCache::MeshProcess::process(dtNavMeshCreateParams* params, unsigned char*, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = 1;
}

namespace {
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
int Log2(int pow2) {
    int n = 0;
    while ((1 << n) < pow2) ++n;
    return n;
}
}  // namespace

bool NavTileCache::Init(const std::vector<unsigned char>& tileSet, std::string& error) {
    NavTileSetView view;
    if (!ReadTileSet(tileSet, view)) {
        error = "not a tile set";
        return false;
    }
    const NavTileSetHeader& h = view.header;
    _agentRadius = h.agentRadius;
    _maxClimb = h.maxClimb;

    dtTileCacheParams tcp{};
    std::copy(std::begin(h.origin), std::end(h.origin), tcp.orig);
    tcp.cs = h.cellSize;
    tcp.ch = h.cellHeight;
    tcp.width = h.tileCells;
    tcp.height = h.tileCells;
    tcp.walkableHeight = h.agentHeight;
    tcp.walkableRadius = h.agentRadius;
    tcp.walkableClimb = h.maxClimb;
    tcp.maxSimplificationError = h.maxSimplificationError;
    tcp.maxTiles = NextPow2(h.layerCount);
    // Room for a level's trees, rocks and whatever its waves bring; each slot is about 100 bytes.
    tcp.maxObstacles = std::max(1024, NextPow2(h.obstacleCount * 2));

    _cache.reset(dtAllocTileCache());
    if (!_cache || dtStatusFailed(_cache->init(&tcp, &_alloc, &_compressor, &_process))) {
        error = "Detour refused the tile cache";
        return false;
    }

    dtNavMeshParams mp{};
    std::copy(std::begin(h.origin), std::end(h.origin), mp.orig);
    mp.tileWidth = static_cast<float>(h.tileCells) * h.cellSize;
    mp.tileHeight = mp.tileWidth;
    mp.maxTiles = tcp.maxTiles;
    // Polygon references hold 22 bits for tile and polygon together.
    mp.maxPolys = 1 << std::min(16, 22 - Log2(tcp.maxTiles));
    _mesh.reset(dtAllocNavMesh());
    if (!_mesh || dtStatusFailed(_mesh->init(&mp))) {
        error = "Detour refused the navigation mesh";
        return false;
    }

    for (const auto& [bytes, size] : view.layers) {
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!copy) {
            error = "out of memory";
            return false;
        }
        std::memcpy(copy, bytes, static_cast<std::size_t>(size));
        if (dtStatusFailed(_cache->addTile(copy, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(copy);
            error = "Detour refused a layer";
            return false;
        }
    }
    for (int tz = 0; tz < h.tilesZ; ++tz)
        for (int tx = 0; tx < h.tilesX; ++tx)
            if (dtStatusFailed(_cache->buildNavMeshTilesAt(tx, tz, _mesh.get()))) {
                error = "Detour could not build a tile";
                return false;
            }
    // The boxes built in, carved before anyone walks.
    // One box at a time: Detour rebuilds at most 64 tiles for one batch of requests.
    std::vector<dtObstacleRef> refs;
    for (const Mat4& box : view.obstacles) {
        refs.clear();
        Add(box, refs);
        Update(1 << 30);
    }
    return true;
}

NavTileCache::Request NavTileCache::Add(const Mat4& boxToWorld, std::vector<dtObstacleRef>& refs) {
    // Upright boxes are exact; a tilted one gets the upright box around its footprint.
    const Vec3 centre = boxToWorld.MultiplyPoint3x4({});
    Vec3 axis = boxToWorld.MultiplyVector({1, 0, 0});
    if (axis.x * axis.x + axis.z * axis.z < 1e-8f) axis = boxToWorld.MultiplyVector({0, 0, 1});
    // A box placed by no numbers (a broken transform) carves nothing rather than feed Detour NaNs.
    for (float v : boxToWorld.m)
        if (!std::isfinite(v) || std::fabs(v) > 1e6f) return Request::Queued;
    const float yaw = std::atan2(-axis.z, axis.x);
    const float c = std::cos(yaw), s = std::sin(yaw);
    float halfX = 0, halfZ = 0, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = boxToWorld.MultiplyPoint3x4(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        const float dx = corner.x - centre.x, dz = corner.z - centre.z;
        // Into the box's frame, as Detour turns cells into it.
        halfX = std::max(halfX, std::fabs(dx * c - dz * s));
        halfZ = std::max(halfZ, std::fabs(dx * s + dz * c));
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Detour bounds a turned box by a square 1.41 times its larger half wide: pieces whose square
    // is at most a tile wide touch at most 2 x 2 tiles.
    const float tileSize = _cache->getParams()->cs * static_cast<float>(_cache->getParams()->width);
    const float maxHalf = std::max(tileSize / (2 * 1.42f) - _agentRadius, 0.25f);
    // At most 8 pieces: a box longer than that many tiles may miss some (nothing of ours comes close).
    auto pieces = [](float n, int most) { return n >= 1 ? static_cast<int>(std::min(n, static_cast<float>(most))) : 1; };
    const int piecesX = pieces(std::ceil(halfX / maxHalf), kMaxPieces);
    const int piecesZ = pieces(std::ceil(halfZ / maxHalf), kMaxPieces / piecesX);
    const float pieceX = halfX / static_cast<float>(piecesX), pieceZ = halfZ / static_cast<float>(piecesZ);
    // The layers are eroded already: each piece grows by the agent radius so that agents keep clear
    // of the box, and reaches down by a climb so that ground just under it is carved too.
    const float bottom = minY - _maxClimb;
    const float half[3] = {pieceX + _agentRadius, (maxY - bottom) * 0.5f, pieceZ + _agentRadius};
    for (int i = 0; i < piecesX; ++i)
        for (int k = 0; k < piecesZ; ++k) {
            // The piece's centre in the box's frame, back into the world.
            const float lx = -halfX + pieceX * static_cast<float>(2 * i + 1);
            const float lz = -halfZ + pieceZ * static_cast<float>(2 * k + 1);
            const float center[3] = {centre.x + lx * c + lz * s, (bottom + maxY) * 0.5f, centre.z - lx * s + lz * c};
            dtObstacleRef ref = 0;
            const dtStatus status = _cache->addBoxObstacle(center, half, yaw, &ref);
            if (dtStatusFailed(status)) return (status & DT_BUFFER_TOO_SMALL) ? Request::Busy : Request::Full;
            refs.push_back(ref);
        }
    return Request::Queued;
}

NavTileCache::Request NavTileCache::Remove(dtObstacleRef ref) {
    const dtStatus status = _cache->removeObstacle(ref);
    return dtStatusSucceed(status) || !(status & DT_BUFFER_TOO_SMALL) ? Request::Queued : Request::Busy;
}

bool NavTileCache::Update(int maxTiles) {
    bool upToDate = false;
    for (int i = 0; i < maxTiles && !upToDate; ++i) _cache->update(0, _mesh.get(), &upToDate);
    return upToDate;
}

}  // namespace Engine
