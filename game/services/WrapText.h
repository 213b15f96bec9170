#pragma once
// Line breaking for text labels, which do not wrap by themselves.
#include <cstddef>
#include <string>

namespace Client::Game {

// Breaks lines longer than `lineLength` characters after a space, slash or comma in their second
// half, and hard where none comes; keeps the breaks already in `text`.
std::string WrapText(const std::string& text, std::size_t lineLength);

}  // namespace Client::Game
