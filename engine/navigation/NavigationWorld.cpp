#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DetailFocus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavTileCache.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationSettings.h"

namespace Engine {

using namespace DetourUtil;

namespace {
// How far from the mesh an agent may stand and still be put on it, and a destination may lie.
constexpr float kPlaceExtents[3] = {2, 2, 2};
constexpr float kTargetExtents[3] = {5, 5, 5};
// With no stopping distance the crowd only creeps towards the end; closer than this is there.
constexpr float kArriveDistance = 0.05f;
constexpr float kTeleportDistance = 1e-3f;
constexpr float kTurnMinSpeed = 0.1f;
// Tiles rebuilt per frame after a carving change: a tree touches one to four, each a tenth of a
// millisecond or so.
constexpr int kTilesPerFrame = 2;
// Carving requests (a piece of a box going in or out) per batch; a box has at most 8 pieces.
constexpr int kCarvesPerBatch = 8;

// True from the request until Detour has a path or gives up; no target, a failed one and a valid
// one all count as not pending.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Detour has no remaining distance: walk the corners it steers by, then on to the corridor's end.
float PathRemaining(const dtCrowdAgent& ag) {
    const float* prev = ag.npos;
    float d = 0;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* c = &ag.cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
        // With corners 3 and then 4 further on, the second flagged as the end, the result is 7.
        if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) return d;
    }
    // The crowd keeps just the next few corners, so the rest of a long path is taken as a straight
    // line and the result can fall short of the true length. With no corners it is the straight
    // distance to the target.
    return d + dtVdist(prev, ag.corridor.getTarget());
}

// Calls f on the active components of both root lists, depth first with its own stack instead of
// recursion. f must not add or remove roots, since the loops run over the world's own lists.
template <class F>
void ForEachActive(const World& world, F&& f) {
    for (auto* roots : {&world.roots(), &world.persistentRoots()})
        for (auto& root : *roots) {
            std::vector<SceneObject*> stack{root.get()};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                // The children are not pushed either, so an inactive object hides its whole
                // branch.
                if (!o->activeInHierarchy()) continue;
                for (auto& c : o->components())
                    if (c->isActive()) f(*c);
                for (auto& child : o->children()) stack.push_back(child.get());
            }
        }
}
}  // namespace

struct NavigationWorld::Impl {
    std::unique_ptr<NavTileCache> tiles;
    std::vector<unsigned char> data;
    std::uint64_t inputHash = 0;
    bool fromBake = false;
    std::vector<NavObstacle*> obstacles;
    // Carved boxes of obstacles that went or moved, still to be taken out of the tile cache.
    std::vector<dtObstacleRef> uncarve;
    bool carving = false;  // tiles are being rebuilt
    bool warnedFull = false;
    CrowdPtr crowd;
    int capacity = 0;
    // Counts the agents whose _crowdIndex is 0 or more; Place() compares it with capacity to know
    // when to grow.
    int inCrowd = 0;
    // Not owned. Includes agents off the mesh, and each one's _slot is its index here.
    std::vector<NavAgent*> agents;

    // An index of 0 or more implies a crowd, because Make() sets the indices to -1 before dropping
    // it.
    const dtCrowdAgent* Get(const NavAgent& a) const {
        return a._crowdIndex >= 0 ? crowd->getAgent(a._crowdIndex) : nullptr;
    }
};

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    for (NavAgent* a : _impl->agents) {
        a->_nav = nullptr;
        a->_crowdIndex = -1;
    }
    for (NavObstacle* o : _impl->obstacles) o->_nav = nullptr;
}

bool NavigationWorld::hasNavMesh() const { return _impl->crowd != nullptr; }
int NavigationWorld::crowdCapacity() const { return _impl->crowd ? _impl->capacity : 0; }

void NavigationWorld::SceneLoaded(World& world) {
    ForEachActive(world, [&](Component& c) {
        // With several active settings components, the last one visited wins.
        if (auto* s = dynamic_cast<NavigationSettings*>(&c)) _settings = s->settings();
    });
    const std::string scene = world.sceneName();
    // Only this call passes a scene name, which lets Make() look for a bake; Rebuild() passes null
    // and builds from the current geometry.
    Make(&scene);
}

std::uint64_t NavigationWorld::inputHash() const { return _impl->inputHash; }
const std::vector<unsigned char>& NavigationWorld::meshData() const { return _impl->data; }
bool NavigationWorld::meshFromBake() const { return _impl->tiles && _impl->fromBake; }
bool NavigationWorld::carvingPending() const {
    const Impl& m = *_impl;
    if (!m.tiles) return false;
    if (m.carving || !m.uncarve.empty()) return true;  // a batch in the building or waiting
    for (const NavObstacle* o : m.obstacles)
        if (!o->_carved) return true;
    return false;
}

bool NavigationWorld::WriteBake(const std::string& sceneName, std::string& error) const {
    if (!_impl->tiles) {
        error = "no navigation mesh";
        return false;
    }
    NavMeshBake bake;
    bake.inputHash = _impl->inputHash;
    bake.tileData = _impl->data;
    return bake.Write(NavMeshBake::PathFor(sceneName), error);
}

void NavigationWorld::Add(NavObstacle& obstacle) {
    Impl& m = *_impl;
    obstacle._slot = static_cast<int>(m.obstacles.size());
    obstacle._carved = false;
    obstacle._carveRefs.clear();
    m.obstacles.push_back(&obstacle);
}

void NavigationWorld::Remove(NavObstacle& obstacle) {
    Impl& m = *_impl;
    m.uncarve.insert(m.uncarve.end(), obstacle._carveRefs.begin(), obstacle._carveRefs.end());
    obstacle._carveRefs.clear();
    obstacle._carved = false;
    NavObstacle* last = m.obstacles.back();
    m.obstacles[static_cast<std::size_t>(obstacle._slot)] = last;
    last->_slot = obstacle._slot;
    m.obstacles.pop_back();
    obstacle._slot = -1;
}

bool NavigationWorld::QueueCarving() {
    Impl& m = *_impl;
    NavTileCache& tiles = *m.tiles;
    for (NavObstacle* o : m.obstacles) {
        if (!o->_carved) continue;
        const Mat4 box = o->boxToWorld();
        if (std::equal(std::begin(box.m), std::end(box.m), std::begin(o->_carvedBox.m))) continue;
        m.uncarve.insert(m.uncarve.end(), o->_carveRefs.begin(), o->_carveRefs.end());
        o->_carveRefs.clear();
        o->_carved = false;
    }
    // Detour rebuilds at most 64 tiles for one batch of requests and forgets the rest: a batch stays
    // below that (each piece touches at most 4 tiles), and the next goes in once it is built.
    int queued = 0;
    while (!m.uncarve.empty() && queued < kCarvesPerBatch) {
        if (tiles.Remove(m.uncarve.back()) == NavTileCache::Request::Busy) return false;
        m.uncarve.pop_back();
        ++queued;
    }
    for (NavObstacle* o : m.obstacles) {
        if (o->_carved) continue;
        if (queued >= kCarvesPerBatch) return false;
        const Mat4 box = o->boxToWorld();
        const NavTileCache::Request r = tiles.Add(box, o->_carveRefs);
        queued += static_cast<int>(o->_carveRefs.size());
        if (r == NavTileCache::Request::Busy) {
            // Whole or not at all: the pieces queued so far go, and the box comes again.
            m.uncarve.insert(m.uncarve.end(), o->_carveRefs.begin(), o->_carveRefs.end());
            o->_carveRefs.clear();
            return false;
        }
        if (r == NavTileCache::Request::Full && !m.warnedFull) {
            m.warnedFull = true;
            Log::Warning("Navigation: more carving obstacles than the tile cache holds; \"" + o->sceneObject()->name() +
                         "\" and any after it are not carved");
        }
        o->_carvedBox = box;
        o->_carved = true;
    }
    return queued == 0;
}

void NavigationWorld::Rebuild() { Make(nullptr); }

void NavigationWorld::Make(const std::string* bakedScene) {
    Impl& m = *_impl;
    for (NavAgent* a : m.agents) a->_crowdIndex = -1;
    m.inCrowd = 0;
    m.crowd.reset();
    m.tiles.reset();
    m.data.clear();
    m.uncarve.clear();
    m.carving = false;
    m.fromBake = false;
    for (NavObstacle* o : m.obstacles) {
        o->_carved = false;
        o->_carveRefs.clear();
    }

    NavMeshBuilder builder(_settings);
    if (World::HasCurrent()) {
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        ForEachActive(World::Current(), [&](Component& c) {
            if (auto* w = dynamic_cast<NavWalkable*>(&c)) {
                vertices.clear();
                triangles.clear();
                w->AppendTriangles(vertices, triangles);
                builder.AddTriangles(vertices, triangles);
            }
        });
    }
    m.inputHash = builder.InputHash();
    std::vector<unsigned char> data;
    if (bakedScene && !builder.empty()) {
        NavMeshBake bake;
        std::string problem;
        const bool read = NavMeshBake::Read(*bakedScene, bake, problem);
        if (read && bake.inputHash == m.inputHash) {
            data = std::move(bake.tileData);
            m.fromBake = true;
        } else {
            const std::string file = NavMeshBake::PathFor(*bakedScene).string();
            Log::Warning("Scene \"" + *bakedScene + "\": " +
                         (read             ? "its baked navigation mesh was made from other walkable geometry"
                          : problem.empty() ? "no baked navigation mesh at " + file
                                            : "baked navigation mesh " + file + " refused (" + problem + ")") +
                         "; built at load (rebake: build/spellkeep --bake-navmesh)");
        }
    }
    auto build = [&] {
        std::string error;
        data = builder.Build(error);
        if (!error.empty()) Log::Error("Navigation mesh not built: " + error);
    };
    auto makeTiles = [&] {
        if (data.empty()) return;
        auto tiles = std::make_unique<NavTileCache>();
        std::string error;
        if (tiles->Init(data, error)) m.tiles = std::move(tiles);
    };
    if (!m.fromBake) build();
    makeTiles();
    if (!m.tiles && m.fromBake) {
        Log::Warning("Scene \"" + *bakedScene + "\": Detour rejected its baked navigation mesh; built at load");
        m.fromBake = false;
        build();
        makeTiles();
    }
    if (!data.empty()) {
        m.capacity = std::max({_settings.crowdCapacity, static_cast<int>(m.agents.size()), 1});
        if (m.tiles) m.crowd = CreateCrowd(m.capacity, _settings.agentRadius, *m.tiles->mesh());
        if (!m.crowd) {
            Log::Error("Navigation mesh not built: Detour rejected the mesh data or the crowd");
            m.tiles.reset();
        }
    }
    if (m.tiles) {
        m.data = std::move(data);
        // Everything carved before anyone walks: a load may take its time.
        while (!m.tiles->Update(1 << 30) || !QueueCarving()) {
        }
    }
    for (NavAgent* a : m.agents) Place(*a);
}

void NavigationWorld::Animate(World& world, float dt) {
    Impl& m = *_impl;
    if (!m.crowd || dt <= 0) return;
    UpdateDetail(world);
    const bool wasCarving = m.carving;
    // The requests queued last frame are taken in and built first; a new batch waits for them.
    m.carving = !m.tiles->Update(kTilesPerFrame) || !QueueCarving();
    // Agents a carving change left off the mesh come back once the tiles are rebuilt, if they can.
    if (wasCarving && !m.carving)
        for (NavAgent* a : m.agents)
            if (a->_crowdIndex < 0) Place(*a);
    for (NavAgent* a : m.agents) {
        Transform* t = a->transform();
        if (t->version() == a->_writtenVersion) continue;
        // Moved by code: a teleport. Turning alone is not a move.
        if ((t->position() - a->_writtenPosition).sqrMagnitude() > kTeleportDistance * kTeleportDistance) {
            TakeOff(*a);
            Place(*a);
        }
        a->_writtenVersion = t->version();
    }

    m.crowd->update(dt, nullptr);

    for (NavAgent* a : m.agents) {
        const dtCrowdAgent* ag = m.Get(*a);
        if (!ag) continue;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // A rebuilt tile took the ground from under it: put back on the nearest, or off the mesh.
            TakeOff(*a);
            Place(*a);
            continue;
        }

        if (a->_hasDestination && !a->_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float stop = std::max(a->_stoppingDistance, kArriveDistance);
            // The path is never shorter than the straight line, which is cheap to test first.
            if (dtVdistSqr(ag->npos, ag->corridor.getTarget()) <= stop * stop && PathRemaining(*ag) <= stop) {
                a->_arrived = true;
                a->_pathEnd = FromDt(ag->corridor.getTarget());
                // Stops on the spot: braking from here would carry it well inside its stopping distance.
                dtCrowdAgent* editable = m.crowd->getEditableAgent(a->_crowdIndex);
                dtVset(editable->vel, 0, 0, 0);
                dtVset(editable->nvel, 0, 0, 0);
                m.crowd->resetMoveTarget(a->_crowdIndex);
            }
        }

        Transform* t = a->transform();
        const Vec3 p = FromDt(ag->npos);
        if (p != a->_writtenPosition) {
            t->position(p);
            a->_writtenPosition = p;
        }
        const float vx = ag->vel[0], vz = ag->vel[2];
        if (a->_angularSpeed > 0 && vx * vx + vz * vz > kTurnMinSpeed * kTurnMinSpeed) {
            const Vec3 f = t->forward();
            const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
            const float delta = Mathf::DeltaAngle(yaw, std::atan2(vx, vz) * kRad2Deg);
            if (std::fabs(delta) > 0.01f) {
                const float step = a->_angularSpeed * dt;
                t->rotation(Quat::Euler(0, yaw + Mathf::Clamp(delta, -step, step), 0));
            }
        }
        a->_writtenVersion = t->version();
    }
}

void NavigationWorld::UpdateDetail(const World& world) {
    const DetailFocus* focus = world.FindSystem<DetailFocus>();
    const bool seen = focus && focus->hasView();
    for (NavAgent* a : _impl->agents) {
        const bool far = seen && focus->IsFar(a->_writtenPosition, a->_far);
        if (far == a->_far) continue;
        a->_far = far;
        ApplyParameters(*a);
    }
}

void NavigationWorld::Add(NavAgent& agent) {
    Impl& m = *_impl;
    agent._slot = static_cast<int>(m.agents.size());
    m.agents.push_back(&agent);
    Place(agent);
}

// Fills the gap with the last agent, so removal takes the same time wherever it sits, but the
// order changes. The agent must be in the list. It may itself be the last one, which is why its
// _slot becomes -1 at the very end.
void NavigationWorld::Remove(NavAgent& agent) {
    Impl& m = *_impl;
    TakeOff(agent);
    NavAgent* last = m.agents.back();
    m.agents[static_cast<std::size_t>(agent._slot)] = last;
    last->_slot = agent._slot;
    m.agents.pop_back();
    agent._slot = -1;
}

void NavigationWorld::Place(NavAgent& agent) {
    Impl& m = *_impl;
    Transform* t = agent.transform();
    agent._writtenPosition = t->position();
    agent._writtenVersion = t->version();
    agent._arrived = false;
    if (!m.crowd) return;

    float pos[3], nearest[3];
    ToDt(agent._writtenPosition, pos);
    dtPolyRef ref = 0;
    m.crowd->getNavMeshQuery()->findNearestPoly(pos, kPlaceExtents, m.crowd->getFilter(0), &ref, nearest);
    if (!ref) return;  // too far from the mesh: stays off it until moved or rebuilt
    if (m.inCrowd >= m.capacity) Grow();
    if (!m.crowd) return;
    const dtCrowdAgentParams params =
        AgentParams(agent._radius, agent._height, agent._speed * agent._speedFactor, agent._acceleration, agent._far);
    agent._crowdIndex = m.crowd->addAgent(nearest, &params);
    if (agent._crowdIndex < 0) return;
    ++m.inCrowd;
    if (agent._hasDestination) RequestPath(agent);
}

// Does nothing for an agent off the mesh. The destination stays with the agent, so Place() can
// request it again.
void NavigationWorld::TakeOff(NavAgent& agent) {
    Impl& m = *_impl;
    if (agent._crowdIndex < 0) return;
    m.crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    --m.inCrowd;
}

// A crowd cannot be resized: a new one of twice the size takes over every agent where it stands,
// with its path, target and velocity, so nobody waits for a new path. Requests still in the old
// crowd's queue are asked again.
void NavigationWorld::Grow() {
    Impl& m = *_impl;
    const int capacity = m.capacity * 2;
    CrowdPtr grown = CreateCrowd(capacity, _settings.agentRadius, *m.tiles->mesh());
    if (!grown) {
        Log::Error("Navigation crowd could not grow to " + std::to_string(capacity) + " agents");
        return;  // the old crowd stays; newcomers stay off the mesh
    }
    CrowdPtr old = std::move(m.crowd);
    m.crowd = std::move(grown);
    m.capacity = capacity;
    m.inCrowd = 0;
    for (NavAgent* a : m.agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent& was = *old->getAgent(a->_crowdIndex);
        a->_crowdIndex = m.crowd->addAgent(was.npos, &was.params);
        if (a->_crowdIndex < 0) continue;
        ++m.inCrowd;
        dtCrowdAgent& now = *m.crowd->getEditableAgent(a->_crowdIndex);
        dtVcopy(now.vel, was.vel);
        dtVcopy(now.dvel, was.dvel);
        dtVcopy(now.nvel, was.nvel);
        now.desiredSpeed = was.desiredSpeed;
        if (IsPending(was.targetState)) {
            m.crowd->requestMoveTarget(a->_crowdIndex, was.targetRef, was.targetPos);
            continue;
        }
        if (was.targetState == DT_CROWDAGENT_TARGET_VALID && was.corridor.getFirstPoly() != now.corridor.getFirstPoly()) {
            m.crowd->requestMoveTarget(a->_crowdIndex, was.targetRef, was.targetPos);  // placed on another polygon
            continue;
        }
        if (was.corridor.getPathCount() > 0)
            now.corridor.setCorridor(was.corridor.getTarget(), was.corridor.getPath(), was.corridor.getPathCount());
        std::copy(std::begin(was.cornerVerts), std::end(was.cornerVerts), std::begin(now.cornerVerts));
        std::copy(std::begin(was.cornerFlags), std::end(was.cornerFlags), std::begin(now.cornerFlags));
        std::copy(std::begin(was.cornerPolys), std::end(was.cornerPolys), std::begin(now.cornerPolys));
        now.ncorners = was.ncorners;
        now.partial = was.partial;
        now.targetState = was.targetState;
        now.targetRef = was.targetRef;
        dtVcopy(now.targetPos, was.targetPos);
        now.targetReplanTime = was.targetReplanTime;
        now.topologyOptTime = was.topologyOptTime;
    }
}

void NavigationWorld::RequestPath(NavAgent& agent) {
    Impl& m = *_impl;
    agent._arrived = false;
    if (agent._crowdIndex < 0) return;  // asked for once the agent is on the mesh
    float pos[3], nearest[3];
    ToDt(agent._destination, pos);
    dtPolyRef ref = 0;
    m.crowd->getNavMeshQuery()->findNearestPoly(pos, kTargetExtents, m.crowd->getFilter(0), &ref, nearest);
    // No target on the mesh: the agent stands still with no path.
    if (!ref || !m.crowd->requestMoveTarget(agent._crowdIndex, ref, nearest))
        m.crowd->resetMoveTarget(agent._crowdIndex);
}

// Clearing _arrived makes HasPath() false, unlike arriving, which resets the target too but keeps
// the flag.
void NavigationWorld::Stop(NavAgent& agent) {
    agent._arrived = false;
    if (agent._crowdIndex >= 0) _impl->crowd->resetMoveTarget(agent._crowdIndex);
}

void NavigationWorld::ApplyParameters(NavAgent& agent) {
    if (agent._crowdIndex < 0) return;
    const dtCrowdAgentParams params =
        AgentParams(agent._radius, agent._height, agent._speed * agent._speedFactor, agent._acceleration, agent._far);
    _impl->crowd->updateAgentParameters(agent._crowdIndex, &params);
    // The crowd would only brake at its acceleration: a freeze must hold at once.
    dtCrowdAgent* ag = _impl->crowd->getEditableAgent(agent._crowdIndex);
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) {
        const float len = dtVlen(v);
        if (len > params.maxSpeed) dtVscale(v, v, len > 0 ? params.maxSpeed / len : 0);
    }
}

// Moved along the surface from where its corridor starts, so it cannot leave the mesh; the corridor
// takes in the polygons crossed and keeps its target.
void NavigationWorld::Push(NavAgent& agent, Vec3 offset) {
    if (agent._crowdIndex < 0) return;
    dtCrowdAgent* ag = _impl->crowd->getEditableAgent(agent._crowdIndex);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    float target[3];
    ToDt(FromDt(ag->npos) + offset, target);
    // The crowd hands out its own query as const only; it is the crowd's working query, never shared.
    auto* query = const_cast<dtNavMeshQuery*>(_impl->crowd->getNavMeshQuery());
    if (!ag->corridor.movePosition(target, query, _impl->crowd->getFilter(ag->params.queryFilterType)))
        return;
    dtVcopy(ag->npos, ag->corridor.getPos());
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->boundary.reset();
    // Pushed off the end it had reached: it walks back to it.
    if (agent._arrived && agent._hasDestination) RequestPath(agent);
}

// False off the mesh, even if a destination is waiting there.
bool NavigationWorld::PathPending(const NavAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Get(agent);
    return ag && IsPending(ag->targetState);
}

bool NavigationWorld::HasPath(const NavAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Get(agent);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
           (agent._arrived && ag->targetState == DT_CROWDAGENT_TARGET_NONE);
}

// Infinity without a path, including while the first one is pending, so a test such as "distance
// below 1" does not pass too early.
float NavigationWorld::RemainingDistance(const NavAgent& agent) const {
    if (!HasPath(agent)) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = _impl->Get(agent);
    // Once stopped the crowd forgets the path; what is left is the last stretch, straight.
    if (agent._arrived) return Distance(FromDt(ag->npos), agent._pathEnd);
    return PathRemaining(*ag);
}

Vec3 NavigationWorld::Velocity(const NavAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Get(agent);
    return ag ? FromDt(ag->vel) : Vec3{};
}

bool NavigationWorld::OnMesh(const NavAgent& agent) const {
    const dtCrowdAgent* ag = _impl->Get(agent);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace Engine
