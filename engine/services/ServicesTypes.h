#pragma once
namespace Engine {
// Registers the outside services' components by their content names.
void RegisterServicesTypes();
}
