#pragma once
// A click on an interface element, by the element's authored name.
#include <string>

namespace Tamsel {

struct ClickEvent {
    std::string name;
};

}  // namespace Tamsel
