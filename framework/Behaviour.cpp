/*
 * Calls the switch hooks on a real change only, and gates the per-frame work.
 */
#include "framework/Behaviour.h"

namespace Tamsel {

void Behaviour::enabled(bool value) {
    if (value == _enabled) return;
    if (value)
        Enter();
    else
        Exit();
    _enabled = value;
}

void Behaviour::Run() {
    if (_enabled) Tick();
}

}  // namespace Tamsel
