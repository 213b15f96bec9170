#pragma once
// The navigation mesh of the current scene and the crowd that moves its agents. Made from the active
// NavWalkable components: when a scene has loaded, from its bake when that was made from the same
// ground (else built, with a warning naming the scene), and by Rebuild. Carving obstacles are the
// tile cache's: one that appears, moves or goes rebuilds only the tiles under it, a few per frame,
// and agents on those tiles keep walking. Moves the agents in the animation step of the frame.
// Reach it as World::Current().System<NavigationWorld>().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

class NavAgent;
class NavObstacle;

class NavigationWorld : public FrameSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // Builds the mesh again from the current world's geometry and puts every enabled agent back on
    // it, requesting its destination again. Without walkable geometry there is no mesh, and agents
    // stay off it with no path. A failed build logs an error and leaves no mesh.
    void Rebuild();
    bool hasNavMesh() const;
    const NavMeshBuildSettings& settings() const { return _settings; }
    // Takes effect at the next build. A scene with a NavigationSettings component sets them at its load.
    void settings(const NavMeshBuildSettings& value) { _settings = value; }
    // Agents the crowd has room for now; it doubles when full, keeping everyone's path.
    int crowdCapacity() const;

    // Hash of the walkable input the current mesh was made from, and its tile set (what a bake holds;
    // obstacles are carved at run time, so neither depends on them).
    std::uint64_t inputHash() const;
    const std::vector<unsigned char>& meshData() const;
    bool meshFromBake() const;
    // Writes the current mesh as the bake of `sceneName`; false with `error` set when there is none
    // or it cannot be written.
    bool WriteBake(const std::string& sceneName, std::string& error) const;
    // Some carving change (an obstacle that appeared, moved or went) has not reached the mesh yet.
    bool carvingPending() const;

    void SceneLoaded(World& world) override;
    void Animate(World&, float dt) override;

private:
    friend class NavAgent;
    friend class NavObstacle;
    struct Impl;

    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);
    // Queues a batch of the carving changes since the last call; true when there was nothing to queue.
    bool QueueCarving();

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void RequestPath(NavAgent& agent);
    void Stop(NavAgent& agent);
    void ApplyParameters(NavAgent& agent);
    void Push(NavAgent& agent, Vec3 offset);
    bool PathPending(const NavAgent& agent) const;
    bool HasPath(const NavAgent& agent) const;
    float RemainingDistance(const NavAgent& agent) const;
    Vec3 Velocity(const NavAgent& agent) const;
    bool OnMesh(const NavAgent& agent) const;

    void Make(const std::string* bakedScene);
    // Moves agents between the near and far settings as they come and go from the player's view.
    void UpdateDetail(const World& world);
    void Place(NavAgent& agent);
    void TakeOff(NavAgent& agent);
    void Grow();

    NavMeshBuildSettings _settings;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
