#pragma once
// A character that walks the navigation mesh as part of the crowd: given a destination it moves its
// transform there every frame, steering around obstacles and other agents and turning to face its way.
//
// The crowd owns the position: the transform follows it. Moving the transform by code teleports the
// agent: it is taken off the mesh, put back at the new place and its destination requested again.
// A disabled agent starts from wherever its transform is when it is enabled again. Turning the
// transform by code holds until the agent next turns. Far from the player's view (DetailFocus) an
// agent steers round others more coarsely; near it keeps the full quality.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavigationWorld;

class NavAgent : public Component {
public:
    ~NavAgent() override;

    // The point last asked for. Its path is requested at once when the agent is on the mesh, else as
    // soon as it is put on one (a mesh build, enabling it).
    Vec3 destination() const { return _destination; }
    void destination(Vec3 target);
    // Stops the agent where it is and forgets the destination.
    void ResetPath();

    // The path to the destination is still being computed; false off the mesh. At most 8 paths are
    // searched at a time, so a large wave gets its paths over a few frames.
    bool pathPending() const;
    // A path exists: the agent walks it, or has come within its stopping distance of its end. False
    // while pending, when the destination cannot be reached from here, and off the mesh.
    bool hasPath() const;
    // Along the path from the agent to its end; infinity whenever hasPath() is false.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    // Steering with the cheaper far settings at the moment.
    bool far() const { return _far; }

    float speed() const { return _speed; }
    void speed(float value);
    // A multiplier on speed for passing effects (a slow, a freeze), kept apart from the authored
    // speed so that both can change independently; lowering it brakes at once. Default 1.
    float speedFactor() const { return _speedFactor; }
    void speedFactor(float value);
    // Moves the agent by `offset` over the mesh's surface, stopping where the mesh ends, and keeps its
    // destination. Its velocity is dropped. Nothing happens off the mesh.
    void Push(Vec3 offset);
    float acceleration() const { return _acceleration; }
    void acceleration(float value);
    // Degrees per second when turning to face the way it moves; 0 never turns.
    float angularSpeed() const { return _angularSpeed; }
    void angularSpeed(float value);
    float radius() const { return _radius; }
    void radius(float value);
    float height() const { return _height; }
    void height(float value);
    // The agent stops on the spot once its remaining distance is at most this (or 5 cm).
    float stoppingDistance() const { return _stoppingDistance; }
    void stoppingDistance(float value);
    // Disabling takes the agent off the mesh and drops its path; enabling puts it back where its
    // transform is now.
    bool enabled() const { return _enabled; }
    void enabled(bool value);

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavigationWorld;
    void Join();
    void Leave();
    void ParametersChanged();

    // Ordered so that nothing pads between them: a wave holds hundreds.
    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _stoppingDistance = 0.0f;
    float _speedFactor = 1.0f;
    bool _enabled = true;

    // Kept by the navigation world.
    bool _hasDestination = false;
    bool _arrived = false;
    bool _far = false;  // steers with the cheaper far settings
    int _slot = -1;        // in the world's agent list
    int _crowdIndex = -1;  // in the crowd, -1 while off the mesh
    Vec3 _destination;
    Vec3 _pathEnd;
    Vec3 _writtenPosition;
    std::uint32_t _writtenVersion = 0;
    NavigationWorld* _nav = nullptr;
};

}  // namespace Engine
