#pragma once
// The render module's content registration: sprite descriptions and the frame statistics window.
namespace Engine {

void RegisterRenderTypes();

}  // namespace Engine
