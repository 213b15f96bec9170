/*
 * Logs the lifecycle calls an object receives, stamped with frame, game time, label and order, so
 * their sequence can be read from the log. On activation it can also start a routine that switches
 * on a child and then destroys its own object, which sets off further calls to watch.
 */
#include "app/LifecycleLogger.h"

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Spellkeep {

void LifecycleLogger::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "label", _label);
    Engine::Field(r, "order", _order);
    Engine::Field(r, "updatesToLog", _updatesToLog);
    Engine::Field(r, "activateChildAfter", _activateChildAfter);
    Engine::Field(r, "destroySelfAfter", _destroySelfAfter);
}

void LifecycleLogger::Say(const std::string& step) const {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", Engine::Time::time());
    Engine::Log::Info("[frame " + std::to_string(Engine::Time::frameCount()) + " t=" + t + "] " + _label + " (order " +
                      std::to_string(_order) + "): " + step);
}

void LifecycleLogger::OnCreate() { Say("created"); }

void LifecycleLogger::OnActivate() {
    Say("becomes active");
    // A negative delay turns its step off, while 0 still counts as set.
    if (_activateChildAfter >= 0 || _destroySelfAfter >= 0) StartRoutine(Tick());
}

void LifecycleLogger::OnFirstFrame() { Say("first frame"); }

void LifecycleLogger::OnUpdate() {
    // The counter rises on each call and is not reset on activation, so the limit holds for the
    // component's whole life.
    if (_updatesLogged++ < _updatesToLog) Say("every frame");
}

void LifecycleLogger::OnLateUpdate() {
    if (_lateLogged++ < _updatesToLog) Say("every frame, after updates");
}

void LifecycleLogger::OnDeactivate() { Say("becomes inactive"); }
void LifecycleLogger::OnDestroyed() { Say("destroyed"); }
void LifecycleLogger::OnFocus(bool hasFocus) { Say(hasFocus ? "focus gained" : "focus lost"); }

// The two delays run one after the other: with 2 s for the child and 3 s for the destruction, the
// object goes 5 s after activation.
Engine::Routine LifecycleLogger::Tick() {
    if (_activateChildAfter >= 0) {
        co_await Engine::WaitSeconds{_activateChildAfter};
        for (auto& child : sceneObject()->children())
            if (!child->activeSelf()) {
                Say("activates \"" + child->name() + "\"");
                child->SetActive(true);
                break;
            }
    }
    if (_destroySelfAfter >= 0) {
        co_await Engine::WaitSeconds{_destroySelfAfter};
        Say("asks for its object to be destroyed");
        Engine::Destroy(sceneObject());
    }
}

}  // namespace Spellkeep
