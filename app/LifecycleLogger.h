#pragma once
// Demo component: logs each lifecycle step it receives, so a headless run shows their order.
#include <string>

#include "engine/core/Component.h"

namespace Spellkeep {

class LifecycleLogger : public Engine::Component {
public:
    int executionOrder() const override { return _order; }
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFocus(bool hasFocus) override;

private:
    void Say(const std::string& step) const;
    Engine::Routine Tick();

    std::string _label = "logger";
    int _order = 0;
    int _updatesToLog = 1;      // per-frame steps are logged only this many times
    float _activateChildAfter = -1;  // seconds; activates the first inactive child then
    float _destroySelfAfter = -1;    // seconds
    int _updatesLogged = 0;
    int _lateLogged = 0;
};

}  // namespace Spellkeep
