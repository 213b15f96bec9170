// Fuzz harness: the bytes as a scene's navigation mesh bake, through the checks every bake read
// passes, then into Detour as a loaded scene would, with the queries and crowd steps a level makes,
// so that data the checks accept but Detour misreads shows up here too.
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavMeshBake.h"

using namespace Engine;
using namespace Engine::DetourUtil;

namespace {

// The query comes from dtAllocNavMeshQuery, so it has to go back through Detour's own free
// function rather than delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Probes the mesh at the low corner, middle and high corner of tile 0, then sends two crowd agents
// towards the high corner. Returns early when a step has nothing to work on.
void Exercise(dtNavMesh& mesh) {
    // The cast picks the public const getTile; Detour keeps the non-const overload private.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(0);
    if (!tile || !tile->header) return;
    const float* lo = tile->header->bmin;
    const float* hi = tile->header->bmax;
    // Half the tile's size plus 1 on each axis: a tile 20 wide gives 11, so the search box around
    // a corner reaches past the middle, and a flat tile still gets a box with height.
    const float extents[3] = {(hi[0] - lo[0]) * 0.5f + 1, (hi[1] - lo[1]) * 0.5f + 1, (hi[2] - lo[2]) * 0.5f + 1};
    const float points[3][3] = {{lo[0], lo[1], lo[2]}, {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f},
                                {hi[0], hi[1], hi[2]}};

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, 512))) return;
    dtQueryFilter filter;
    dtPolyRef refs[3] = {};
    float nearest[3][3] = {};
    for (int i = 0; i < 3; ++i) {
        query->findNearestPoly(points[i], extents, &filter, &refs[i], nearest[i]);
        float height = 0;
        // A zero reference means no polygon was found near the point.
        if (refs[i]) query->getPolyHeight(refs[i], nearest[i], &height);
    }
    if (refs[0] && refs[2]) {
        dtPolyRef path[64];
        int count = 0;
        query->findPath(refs[0], refs[2], nearest[0], nearest[2], &filter, path, &count, 64);
        float straight[64 * 3];
        int straightCount = 0;
        if (count > 0)
            query->findStraightPath(nearest[0], nearest[2], path, count, straight, nullptr, nullptr, &straightCount, 64);
        float hitT = 0, hitNormal[3];
        // The ray overwrites path and count, so it has to come after the straight path that reads
        // them.
        query->raycast(refs[0], nearest[0], nearest[2], &filter, &hitT, hitNormal, path, &count, 64);
    }

    CrowdPtr crowd = CreateCrowd(4, 0.5f, mesh);
    if (!crowd || !refs[0] || !refs[2]) return;
    const dtCrowdAgentParams params = AgentParams(0.4f, 1.8f, 3.5f, 8.0f);
    for (int i = 0; i < 2; ++i) {
        const int agent = crowd->addAgent(nearest[i], &params);
        if (agent >= 0) crowd->requestMoveTarget(agent, refs[2], nearest[2]);
    }
    // Eight steps of 0.1 make 0.8 seconds of crowd movement.
    for (int step = 0; step < 8; ++step) crowd->update(0.1f, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NavMeshBake bake;
    std::string problem;
    if (!NavMeshBake::Parse(std::string_view(reinterpret_cast<const char*>(data), size), bake, problem)) return 0;
    NavMeshPtr mesh = CreateNavMesh(bake.tileData);
    if (mesh) Exercise(*mesh);
    return 0;
}
