#pragma once
// Internal to the navigation module and its benchmarks (it includes Detour): a level's ground kept
// as Detour tile-cache layers, one or more per square tile, so that a carving obstacle that appears,
// moves or goes rebuilds only the few tiles under it, never the whole mesh.
//
// The layers travel as one "tile set" (what NavMeshBuilder::Build gives and a bake holds): a header
// (NavTileSetHeader, native byte order), the carving boxes built in, then each layer's size (u32)
// and its bytes (a Detour layer header and its run-length-coded grid).
#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/DetourUtil.h"

namespace Engine {

struct NavTileSetHeader {
    char magic[4];  // "SKTS"
    std::uint32_t version;
    float origin[3];  // the tile grid's lowest corner
    float cellSize, cellHeight;
    float agentHeight, agentRadius, maxClimb;
    float maxSimplificationError;
    std::int32_t tileCells;  // cells along a tile's side, without its border
    std::int32_t tilesX, tilesZ;
    std::int32_t obstacleCount;  // boxes built in, each 16 floats (a box-to-world matrix)
    std::int32_t layerCount;
};

inline constexpr char kNavTileSetMagic[4] = {'S', 'K', 'T', 'S'};
inline constexpr std::uint32_t kNavTileSetVersion = 1;
// Beyond these a tile set is not one our builder makes.
inline constexpr int kNavMaxTilesPerSide = 256;
inline constexpr int kNavMaxLayersPerTile = 32;
inline constexpr int kNavMaxBuiltInObstacles = 4096;

// Run-length coding of a layer's grids: (count 1-255, byte) pairs. Decoding never writes past its
// buffer and fails on anything else.
struct NavLayerCompressor : dtTileCacheCompressor {
    int maxCompressedSize(int bufferSize) override { return bufferSize * 2; }
    dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed, int maxCompressedSize,
                      int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer, int maxBufferSize,
                        int* bufferSize) override;
};

// A tile set taken apart, its pieces pointing into the bytes it was read from.
struct NavTileSetView {
    NavTileSetHeader header{};
    std::vector<Mat4> obstacles;
    std::vector<std::pair<const unsigned char*, int>> layers;
};
// Splits the bytes into header, boxes and layers; false when the sizes do not add up.
bool ReadTileSet(const std::vector<unsigned char>& bytes, NavTileSetView& out);

class NavTileCache {
public:
    NavTileCache();
    ~NavTileCache();
    NavTileCache(const NavTileCache&) = delete;
    NavTileCache& operator=(const NavTileCache&) = delete;

    // Takes a copy of the layers and builds every tile with the set's own boxes carved; false with
    // `error` set when Detour refuses them. The set must have passed NavMeshTileCheck.
    bool Init(const std::vector<unsigned char>& tileSet, std::string& error);
    dtNavMesh* mesh() { return _mesh.get(); }
    // The mesh, which then outlives the cache.
    DetourUtil::NavMeshPtr TakeMesh() { return std::move(_mesh); }

    enum class Request { Queued, Busy, Full };
    // Queues carving the unit box placed by `boxToWorld` (kept an agent radius away from), appending
    // its pieces' obstacles to `refs`: a box longer than a tile is cut into pieces, since Detour
    // carves an obstacle into at most 8 tiles. Busy when the queue filled up this frame (the pieces
    // queued so far are in `refs`), Full when no more obstacles fit.
    Request Add(const Mat4& boxToWorld, std::vector<dtObstacleRef>& refs);
    static constexpr int kMaxPieces = 8;
    // Queues taking a carved box out again; Busy when the queue is full this frame.
    Request Remove(dtObstacleRef ref);
    // Turns queued requests into tiles to rebuild and rebuilds at most `maxTiles` of them; true when
    // nothing is left to do.
    bool Update(int maxTiles);

private:
    struct MeshProcess : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    };
    struct TileCacheDeleter {
        void operator()(dtTileCache* c) const { dtFreeTileCache(c); }
    };

    dtTileCacheAlloc _alloc;
    NavLayerCompressor _compressor;
    MeshProcess _process;
    std::unique_ptr<dtTileCache, TileCacheDeleter> _cache;
    DetourUtil::NavMeshPtr _mesh;
    float _agentRadius = 0;
    float _maxClimb = 0;
};

}  // namespace Engine
