#pragma once
// Writes the player's progress now and flushes the store, so a crash or a killed process loses at
// most the level being played.
#include <optional>

namespace Client {

class ProgressSave {
public:
    // The player model with its elements, the coins (counting reward coins still flying to the
    // counter, which are already the player's) and, when given, the level number.
    static void Save(std::optional<int> levelNumber);
};

}  // namespace Client
