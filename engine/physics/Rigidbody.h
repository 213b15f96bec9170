#pragma once
// Makes its scene object a simulated body: after each physics step the body's placement is written
// to the transform (a kinematic body, or one of mass 0, follows its transform instead). The body takes
// its shape from the first enabled collider on the same object that is not a mesh; without one, or
// once that collider leaves, it does nothing until another collider joins. Other colliders on the
// object and its children ride along and never collide with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Collider;
class PhysicsWorld;
struct PhysicsBody;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void mass(float value);  // negative values are taken as 0
    bool useGravity() const { return _useGravity; }
    void useGravity(bool value);
    bool isKinematic() const { return _isKinematic; }
    void isKinematic(bool value);
    // Fractions of linear and angular speed lost per second, each in [0, 1].
    float drag() const { return _drag; }
    void drag(float value);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float value);
    // When false the body passes through other simulated bodies and meets only colliders without one
    // (the ground, walls, kinematic bodies): small debris that must not keep each other awake.
    bool collidesWithBodies() const { return _collidesWithBodies; }
    void collidesWithBodies(bool value);

    // World velocity. Set before the body is simulated (inactive object), it applies once it is.
    Vec3 velocity() const;
    void velocity(Vec3 value);
    // The object's world position; setting it moves the body there before the next query or step.
    Vec3 position() const;
    void position(Vec3 value);
    // True once physics has put the body to rest: it stayed nearly still for a while. A push, a
    // new velocity or a moved collider under it wakes it again.
    bool IsSleeping() const;

    // The collider whose shape the body uses, or null.
    Collider* collider() const;

    void Reflect(Reflector& r) override;
    // Ahead of the colliders of a copy that becomes active: the collider then joins physics as this
    // body at once, instead of as a static object that is taken out and put back as a body.
    int executionOrder() const override { return -1; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBody;
    void SettingsChanged();

    float _mass = 1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _collidesWithBodies = true;
    // Tuned with the sleeping settings so that small bodies come to rest within a few seconds.
    float _drag = 0.05f;
    float _angularDrag = 0.2f;
    Vec3 _velocity;                  // kept while the body is not simulated
    PhysicsWorld* _world = nullptr;  // set while registered
    PhysicsBody* _body = nullptr;    // the collider's body this drives, owned by _world
};

}  // namespace Engine
