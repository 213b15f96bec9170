#pragma once
// Base of the shapes that physics queries find and rigid bodies collide with. A collider uses its
// scene object's layer; without a rigid body it follows its transform (kinematic).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    ~Collider() override;

    // A disabled collider leaves the simulation and is not found by queries.
    bool enabled() const { return _enabled; }
    void enabled(bool value);
    // Where the shape sits in the object's local frame (scaled with the object).
    Vec3 center() const { return _center; }
    void center(Vec3 value);
    // The rigid body this collider gives its shape to, or null when it follows its transform.
    Rigidbody* attachedRigidbody() const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    // Shape fields call this after a change so that a registered collider is rebuilt at once.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    void Join();
    void Leave();
    bool _enabled = true;
    Vec3 _center;
    PhysicsWorld* _world = nullptr;  // set while registered
    PhysicsBody* _body = nullptr;    // owned by _world
};

}  // namespace Engine
