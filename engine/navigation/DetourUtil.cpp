#include "engine/navigation/DetourUtil.h"

#include <algorithm>
#include <string>

#include "engine/navigation/NavTileCache.h"

namespace Engine::DetourUtil {

NavMeshPtr CreateNavMesh(const std::vector<unsigned char>& tileSet) {
    if (tileSet.empty()) return nullptr;
    NavTileCache cache;
    std::string error;
    if (!cache.Init(tileSet, error)) return nullptr;
    return cache.TakeMesh();
}

CrowdPtr CreateCrowd(int capacity, float maxAgentRadius, dtNavMesh& mesh) {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, std::max(maxAgentRadius, 0.1f), &mesh)) return nullptr;
    // Medium-quality velocity sampling: with 300 walking agents the library default costs 1.6 to 1.8
    // times as much per frame.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(kNearAvoidance, &avoid);
    return crowd;
}

dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration, bool far) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Query ranges must stay positive for agents of no radius.
    const float range = std::max(radius, 0.1f);
    // Far: the proximity grid query is most of a crowded agent's cost; within its own radius it
    // still finds every agent it touches.
    p.collisionQueryRange = range * (far ? 1.0f : 12.0f);
    p.pathOptimizationRange = range * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    if (!far) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = kNearAvoidance;
    p.queryFilterType = 0;
    return p;
}

}  // namespace Engine::DetourUtil
