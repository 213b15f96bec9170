#pragma once
// Checks a tile set (see NavTileCache) through before Detour, which trusts every size, index and
// neighbour bit of its layers, reads it.
#include <string>
#include <vector>

namespace Engine {

class NavMeshTileCheck {
public:
    // Empty when the bytes are one whole, self-consistent tile set of the kind our builder makes;
    // otherwise what is wrong with it, in a few words.
    static std::string Problem(const std::vector<unsigned char>& tileSet);
};

}  // namespace Engine
