#pragma once
// What Detour does not do with tile data it is given: check every count, offset and index in it
// against the data's size and the tile's own counts, so that a tampered bake is refused, not run.
#include <string>
#include <vector>

namespace Engine {

class NavMeshTileCheck {
public:
    // Empty when the data is one whole, self-consistent Detour tile of the kind our builder makes
    // (a single tile at 0, 0, 0); otherwise what is wrong with it, in a few words.
    static std::string Problem(const std::vector<unsigned char>& tileData);
};

}  // namespace Engine
