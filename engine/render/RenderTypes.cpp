/*
 * Enters one asset type and two component types in the shared TypeRegistry, each under a string
 * equal to its class name, such as "SpriteDescription".
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SpriteDescription.h"

namespace Engine {

void RegisterRenderTypes() {
    auto& reg = TypeRegistry::Instance();
    reg.AddAsset<SpriteDescription>("SpriteDescription");
    reg.AddComponent<FrameStatsOverlay>("FrameStatsOverlay");
    reg.AddComponent<SceneLighting>("SceneLighting");
}

}  // namespace Engine
