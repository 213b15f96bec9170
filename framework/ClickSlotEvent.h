#pragma once
// A click on one slot of a list of interface elements: the authored name and the slot's index.
#include <string>

namespace Tamsel {

struct ClickSlotEvent {
    std::string name;
    int id = 0;
};

}  // namespace Tamsel
