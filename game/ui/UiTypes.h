#pragma once
// Content names of the game's interface: the element choice row, heads-up labels and hint, the
// coin flight and counter, and the victory state with its screen.
namespace Client {
void RegisterUiTypes();
}
