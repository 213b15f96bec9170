/*
 * Hands out reference-counted Bullet shapes, keyed by kind and the exact bits of their sizes.
 * Acquire finds or builds an entry and counts the caller; Release gets back to that entry through
 * the shape's user pointer and erases it with its last user. Each Acquire therefore needs one
 * matching Release, and nothing else may overwrite the user pointer.
 */
#include "engine/physics/SharedShapes.h"

#include <algorithm>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cstring>

namespace Engine {

namespace {

// Bullet's default box margin, shrunk for thin boxes so that the margin never eats the box.
constexpr btScalar kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> Make(SharedShapes::Kind kind, float a, float b, float c) {
    using Kind = SharedShapes::Kind;
    switch (kind) {
        case Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(a, b, c));
            // A smallest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards the margin
            // stays at 0.04.
            box->setMargin(std::min(kBoxMargin, 0.2f * std::min({a, b, c})));
            return box;
        }
        case Kind::Sphere: return std::make_unique<btSphereShape>(a);
        case Kind::CapsuleX: return std::make_unique<btCapsuleShapeX>(a, b);
        case Kind::CapsuleY: return std::make_unique<btCapsuleShape>(a, b);
        case Kind::CapsuleZ: return std::make_unique<btCapsuleShapeZ>(a, b);
        case Kind::Empty: break;
    }
    return std::make_unique<btEmptyShape>();
}

// memcpy rather than bit_cast: the browser build's library has no bit_cast.
std::uint32_t Bits(float v) {
    // Comparing bits makes 0 and -0 different keys, so they get separate shapes.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

btCollisionShape* SharedShapes::Acquire(Kind kind, float a, float b, float c) {
    Key key{static_cast<std::uint32_t>(kind), Bits(a), Bits(b), Bits(c)};
    Entry& e = _shapes[key];
    if (!e.shape) {
        e.key = key;
        e.shape = Make(kind, a, b, c);
        e.shape->setUserPointer(&e);
    }
    ++e.users;
    return e.shape.get();
}

void SharedShapes::Release(btCollisionShape* shape) {
    auto* e = shape ? static_cast<Entry*>(shape->getUserPointer()) : nullptr;
    if (!e || --e->users > 0) return;
    // Erasing the entry destroys the shape too, so no body may still use it.
    _shapes.erase(e->key);
}

}  // namespace Engine
