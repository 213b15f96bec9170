#pragma once
// Sets up the process (content, saved data, world) and runs the game headless or in a window.
#include "app/AppOptions.h"

namespace Spellkeep {

// The scene the game starts in when no --scene is given.
constexpr const char* kFirstScene = "start";

// Runs the game as the options say and returns the process's exit status.
int RunApplication(const AppOptions& options);

}  // namespace Spellkeep
