/*
 * Decides whether a string is one of the exact, case-sensitive key names, trying single
 * characters, then function keys, then a fixed list.
 */
#include "engine/input/InputTypes.h"

#include <array>

namespace Engine {

bool IsKeyName(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    // Barring a leading 0 rejects "F0" and "F01"; "F13" parses to 13 and fails the range test
    // below.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] != '0') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12;
    }
    // Keep the size equal to the list: a spare slot would be an empty view and match an empty
    // name.
    static constexpr std::array<std::string_view, 26> kNamed{
        "Space",     "Enter",      "Escape",      "Tab",          "Backspace", "Delete",   "Insert",
        "Home",      "End",        "PageUp",      "PageDown",     "Left",      "Right",    "Up",
        "Down",      "LeftShift",  "RightShift",  "LeftControl",  "RightControl", "LeftAlt", "RightAlt",
        "Minus",     "Equals",     "Period",      "Comma",        "Slash"};
    for (std::string_view k : kNamed)
        if (k == name) return true;
    return false;
}

}  // namespace Engine
