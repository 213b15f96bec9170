#pragma once
// Checks Detour tile data through before Detour, which trusts every count, offset and index, reads it.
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
