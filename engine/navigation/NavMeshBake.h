#pragma once
// A scene's navigation mesh built ahead: its tile set (NavTileCache: the ground's tile-cache layers)
// and the hash of the walkable input it was built from, in a small binary file next to the scene ("scenes/NAME.navmesh" in the content
// folder). Layout: "SKNAVMSH", format version (u32), data size (u32), input hash (u64), the data;
// numbers little-endian. Bakes come with content packs: they are read as untrusted input.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct NavMeshBake {
    std::uint64_t inputHash = 0;
    std::vector<unsigned char> tileData;

    // Reads the bake of `sceneName` under the content folder's rules (a regular file inside the
    // folder, links resolved, size capped) and checks it through; false with `problem` saying why.
    // `problem` stays empty when there is no bake at all.
    static bool Read(const std::string& sceneName, NavMeshBake& out, std::string& problem);
    // The checks of Read on bytes in hand: this format, then the tile set's structure (NavMeshTileCheck).
    static bool Parse(std::string_view bytes, NavMeshBake& out, std::string& problem);
    // Replaces the file whole, never through a link planted at its name; false with `error` set.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    static std::filesystem::path PathFor(const std::string& sceneName);
};

}  // namespace Engine
