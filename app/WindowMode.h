#pragma once
// The window mode of the game: opens the window and runs frames until the window is closed, the
// frame count of --frames is reached or an input script quits; --screenshot writes what the window
// shows at the end. The world comes set up as for a headless run (content, store, first scene).
#include "app/AppOptions.h"

namespace Engine {
class World;
}

namespace Spellkeep {

// The process's exit code: 0, 1 when an input script failed, 4 without a window (message printed),
// 5 when the screenshot cannot be written.
int RunWindowMode(const AppOptions& options, Engine::World& world);

}  // namespace Spellkeep
