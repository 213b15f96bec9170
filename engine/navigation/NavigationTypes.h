#pragma once
// Content names of the navigation module's components.
namespace Engine {

void RegisterNavigationTypes();

}  // namespace Engine
