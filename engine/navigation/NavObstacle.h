#pragma once
// A box on its object that carves the navigation mesh: agents path around it, keeping their build
// radius away. When it moves, appears or goes, the mesh is built again in the next navigation step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavObstacle : public Component {
public:
    Vec3 size() const { return _size; }
    void size(Vec3 value);
    Vec3 center() const { return _center; }
    void center(Vec3 value) { _center = value; }

    // Maps the unit box [-0.5, 0.5]^3 onto the obstacle in world space.
    Mat4 boxToWorld() const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Vec3 _size = Vec3::one();
    Vec3 _center;
};

}  // namespace Engine
