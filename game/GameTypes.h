#pragma once
// Registers every content type the game's content uses: the engine's, the framework's and the
// game's own. The app and the tests that load the real content call this one list, so a new type
// is known to all of them at once.
namespace Client {
void RegisterGameTypes();
}
