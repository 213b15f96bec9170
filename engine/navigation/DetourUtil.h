#pragma once
// Internal to the navigation module and its benchmarks (it includes Detour): vector conversion and
// the one place that says how the Detour mesh, crowd and agents are set up, so that a benchmark of
// the raw crowd measures the same crowd as the navigation world runs.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::DetourUtil {

// Both use Y up; a position is the same three numbers on either side.
inline void ToDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

// Every tile of a tile set (NavMeshBuilder::Build), its built-in boxes carved, as a mesh that no
// longer changes; null when Detour refuses the set. Check sets from files with NavMeshTileCheck first.
NavMeshPtr CreateNavMesh(const std::vector<unsigned char>& tileSet);
// Null when Detour cannot allocate it.
CrowdPtr CreateCrowd(int capacity, float maxAgentRadius, dtNavMesh& mesh);
// A far agent (see DetailFocus) steers more cheaply: no velocity sampling (separation and the
// crowd's collision pass keep it apart from others), only the neighbours that touch it, no path
// shortcuts; near ones keep the full settings.
dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration, bool far = false);
// The crowd's obstacle avoidance settings (far agents do without).
inline constexpr int kNearAvoidance = 0;

}  // namespace Engine::DetourUtil
