#pragma once
// Registers every content type of the engine, the framework, the game and the app.
namespace Spellkeep {
void RegisterAllTypes();
}
