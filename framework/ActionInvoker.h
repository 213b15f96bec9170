#pragma once
// Runs an action once after a delay, on a routine of this component.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Tamsel {

class ActionInvoker : public Engine::Component {
public:
    // Several runs may be pending at once. A run stops without calling when the object becomes
    // inactive; an empty action just waits.
    void Run(std::function<void()> action, float delay);

private:
    Engine::Routine CallAfter(std::function<void()> action, float delay);
};

}  // namespace Tamsel
