#pragma once
// Raised by reference at every battle check; whoever knows the level is not won sets value false.

namespace Client {

struct PlayerNeedWin {
    bool value = true;
};

}  // namespace Client
