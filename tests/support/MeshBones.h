#pragma once
// Skeletons for skinning tests, bone by bone.
#include "engine/fx/Mesh.h"

namespace TestSupport {

// A bone at `position` from its parent, not turned or scaled.
inline Engine::MeshBone Bone(const char* name, int parent, Engine::Vec3 position) {
    Engine::MeshBone b;
    b.name = name;
    b.parent = parent;
    b.position = position;
    return b;
}

}  // namespace TestSupport
