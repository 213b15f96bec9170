#pragma once
// Names shared by the input drivers: the key names every driver maps its keys to.
#include <string_view>

namespace Engine {

// Key names are "A".."Z", "0".."9", "F1".."F12", and "Space", "Enter", "Escape", "Tab", "Backspace",
// "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "Left", "Right", "Up", "Down", "LeftShift",
// "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Minus", "Equals", "Period",
// "Comma", "Slash". Names are case-sensitive.
bool IsKeyName(std::string_view name);

}  // namespace Engine
