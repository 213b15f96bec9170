#pragma once
// The element the player pinned in the element chooser: the roulette's draw always includes it.
// Stored by name under "pinned-element"; an element that is not open (or no longer exists) pins
// nothing.
#include <string>
#include <vector>

namespace Client::Playerr {
class PlayerModel;
}

namespace Client {

class PinnedElement {
public:
    // The stored name; empty when nothing is pinned.
    static std::string Name();
    static void Pin(const std::string& element);
    static void Clear();
    // The pinned element's index among the open ones (element order), or -1.
    static int IndexAmongOpen(const Playerr::PlayerModel& model);
    // Makes a spin's order settle on `pinned` as well: when it would not be among the three drawn, it
    // takes the place of the first drawn after the last (order[0]). Nothing changes for -1.
    static void IncludeIn(std::vector<int>& order, int pinned);
};

}  // namespace Client
