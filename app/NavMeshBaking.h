#pragma once
// --bake-navmesh: builds the navigation mesh of every scene in the content folder and writes it next
// to the scene, so that a scene load reads it instead of building it.
#include "app/AppOptions.h"

namespace Spellkeep {

// Exit status: 0 when every scene loaded (and every mesh was written), 3 when one did not.
int BakeNavMeshes(const AppOptions& options);

}  // namespace Spellkeep
