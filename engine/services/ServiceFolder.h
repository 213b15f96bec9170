#pragma once
// The folder where the outside services keep their files (the game's data folder).
#include <filesystem>

namespace Engine::ServiceFolder {
// Empty: the services keep nothing on disk.
void Set(const std::filesystem::path& folder);
const std::filesystem::path& Get();
}  // namespace Engine::ServiceFolder
