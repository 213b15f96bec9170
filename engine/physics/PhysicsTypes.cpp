/*
 * Enters the physics components in the shared TypeRegistry under their names. Collider goes in as
 * a base: it has no shape of its own, and PhysicsBody builds one only for the four collider
 * classes derived from it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Instance();
    r.AddComponentBase<Collider>("Collider");
    r.AddComponent<BoxCollider>("BoxCollider");
    r.AddComponent<SphereCollider>("SphereCollider");
    r.AddComponent<CapsuleCollider>("CapsuleCollider");
    r.AddComponent<MeshCollider>("MeshCollider");
    r.AddComponent<Rigidbody>("Rigidbody");
}

}  // namespace Engine
