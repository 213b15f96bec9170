/*
 * Waits out the delay in a coroutine, then calls the action.
 */
#include "framework/ActionInvoker.h"

namespace Tamsel {

void ActionInvoker::Run(std::function<void()> action, float delay) { StartRoutine(CallAfter(std::move(action), delay)); }

// Taken by value, so the coroutine owns the action while it waits.
Engine::Routine ActionInvoker::CallAfter(std::function<void()> action, float delay) {
    co_await Engine::WaitSeconds{delay};
    if (action) action();
}

}  // namespace Tamsel
