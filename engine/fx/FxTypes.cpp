/*
 * Enters the effects module's asset and component types in the one shared TypeRegistry, each under
 * a string that matches its class name exactly.
 */
#include "engine/fx/FxTypes.h"
#include "engine/fx/SceneLighting.h"

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FilledBar.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace Engine {

void RegisterFxTypes() {
    auto& reg = TypeRegistry::Instance();
    reg.AddAsset<Mesh>("Mesh");
    reg.AddAsset<Material>("Material");
    // A base type goes through its own call, and registering it does not cover the renderers
    // below, which still need their own entries.
    reg.AddComponentBase<Renderer>("Renderer");
    reg.AddComponent<MeshRenderer>("MeshRenderer");
    reg.AddComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    reg.AddComponent<ParticleEffect>("ParticleEffect");
    reg.AddComponent<FilledBar>("FilledBar");
    reg.AddComponent<SceneLighting>("SceneLighting");
}

}  // namespace Engine
