#pragma once
// A scene's navigation mesh built ahead: Detour's tile data and the hash of the walkable input it
// was built from, in a small binary file next to the scene ("scenes/NAME.navmesh" in the content
// folder). Layout: "SKNAVMSH", format version (u32), data size (u32), input hash (u64), the data;
// numbers little-endian.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct NavMeshBake {
    std::uint64_t inputHash = 0;
    std::vector<unsigned char> tileData;

    // False when the file is missing, cut short or not a bake of this format.
    static bool Read(const std::filesystem::path& file, NavMeshBake& out);
    // Replaces the file whole (written aside, then renamed).
    bool Write(const std::filesystem::path& file) const;
    static std::filesystem::path PathFor(const std::string& sceneName);
};

}  // namespace Engine
