#pragma once
// A box on its object that carves the navigation mesh: agents path around it, keeping their build
// radius away. When it moves, appears or goes, the tiles under it are rebuilt over the next frames.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavigationWorld;

class NavObstacle : public Component {
public:
    ~NavObstacle() override;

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
    friend class NavigationWorld;
    void Leave();

    Vec3 _size = Vec3::one();
    Vec3 _center;

    // Kept by the navigation world.
    NavigationWorld* _nav = nullptr;
    int _slot = -1;
    bool _carved = false;                  // _carvedBox is in the tile cache (or refused there)
    std::vector<std::uint32_t> _carveRefs;  // the tile cache's obstacles, one per piece
    Mat4 _carvedBox;
};

}  // namespace Engine
