/*
 * Picks the data folder from two environment values, the first usable one winning, and creates
 * nothing on disk.
 */
#include "engine/store/DataFolder.h"

#include <cstdlib>

namespace Engine {

namespace {
// Null is tested first because a path cannot be built from it.
bool Usable(const char* value) { return value && *value && std::filesystem::path(value).is_absolute(); }
}  // namespace

std::filesystem::path DefaultDataFolder() {
    return DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
    if (Usable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "spellkeep";
    if (Usable(home)) return std::filesystem::path(home) / ".local" / "share" / "spellkeep";
    return {};
}

}  // namespace Engine
