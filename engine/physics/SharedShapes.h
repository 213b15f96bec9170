#pragma once
// Internal to engine/physics: one Bullet shape for every collider of the same primitive and size. A
// wave of enemies of one kind then holds a single capsule between them, as Bullet allows: a shape
// keeps no per-body state.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace Engine {

class SharedShapes {
public:
    enum class Kind : std::uint32_t { Empty, Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

    // The shape of this kind and these sizes (box half extents; sphere radius; capsule radius and
    // cylinder length), made when no collider holds one yet.
    btCollisionShape* Acquire(Kind kind, float a = 0, float b = 0, float c = 0);
    // One holder fewer; the last one frees it. Shapes not from Acquire are left alone.
    void Release(btCollisionShape* shape);

    std::size_t size() const { return _shapes.size(); }

private:
    // Sizes by their bits: exact, and a NaN still orders.
    using Key = std::array<std::uint32_t, 4>;
    struct Entry {
        Key key;
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    std::map<Key, Entry> _shapes;  // nodes stay put: a shape's user pointer names its entry
};

}  // namespace Engine
