#pragma once
// The window mode of the game: opens the window and runs frames until the window is closed, the
// frame count of --frames is reached or the input script quits or (without --frames) has run out;
// --screenshot writes what the window shows at the end. The world comes set up as for a headless run
// (content, store, first scene, input drivers).
#include "app/AppOptions.h"

namespace Engine {
class InputScript;
class World;
}

namespace Spellkeep {

// The process's exit code: 0, 6 without a window or a working
// renderer (message printed), 5 when the screenshot cannot be written.
int RunWindowMode(const AppOptions& options, Engine::World& world, const Engine::InputScript* script);

}  // namespace Spellkeep
