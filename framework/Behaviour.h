#pragma once
// Base of the plain behaviours: logic owned and driven by one component, switched on and off by
// it, doing per-frame work only while on.
#include "engine/core/Object.h"

namespace Engine {
class Reflector;
}
class IInjector;
class LinkNeeds;

namespace Tamsel {

class Behaviour : public Engine::Object {
public:
    bool enabled() const { return _enabled; }
    // Enter() or Exit() runs before the flag changes, so Enter() still reads false. Writing the
    // current value does nothing, so the two always alternate.
    void enabled(bool value);

    // Tick() if on.
    void Run();

    // Called once by the owner from its creation step, after it registered its internal links: look
    // up collaborators here; subscribe to events in Enter().
    virtual void Bind(IInjector&) {}
    // States the internal links Bind cannot do without; the owner checks them before binding and
    // when its content loads.
    virtual void StateNeeds(LinkNeeds&) const {}
    // Fields authored inside the owner; `_enabled` is never authored.
    virtual void Reflect(Engine::Reflector&) {}

protected:
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Tick() {}

private:
    bool _enabled = false;
};

}  // namespace Tamsel
