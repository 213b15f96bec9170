#pragma once
// Where the game keeps its saved data when the app is not given a folder (--data-dir).
#include <filesystem>

namespace Engine {

// $XDG_DATA_HOME/spellkeep, else $HOME/.local/share/spellkeep. Empty or relative values are ignored,
// as the XDG rules ask; the result is empty when neither variable gives a folder.
std::filesystem::path DefaultDataFolder();
// The same from given values (null for an unset variable).
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

}  // namespace Engine
