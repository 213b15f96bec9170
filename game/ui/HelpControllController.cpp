/*
 * Fetches the popup and the touch input from the nearest SharedObject at creation, then adds up
 * swipe lengths on each update until the total passes kDismissAmount.
 */
#include "game/ui/HelpControllController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

void HelpControllController::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("HelpControllController needs a SharedObject on its object or above: " + sceneObject()->path());
        return;
    }
    try {
        _popup.reset(injector->GetExternalLink<Engine::SceneObject>(kPopupLinkName));
    } catch (const std::out_of_range&) {
        // A missing popup is only logged: _popup stays empty, the later uses check for that, and
        // swipes are still counted.
        Engine::Log::Error(std::string("no scene object is registered as \"") + kPopupLinkName + "\"");
    }
    _touchInput.reset(injector->GetExternalLink<Tamsel::TouchInput>());
}

void HelpControllController::OnActivate() {
    if (auto* popup = _popup.get()) popup->SetActive(true);
}

void HelpControllController::OnDeactivate() {
    if (auto* popup = _popup.get()) popup->SetActive(false);
}

void HelpControllController::OnUpdate() {
    // Lengths are added, not directions, so a swipe there and back counts twice: 0.06 each way
    // makes 0.12 and dismisses the hint.
    if (auto* touch = _touchInput.get()) _amount += touch->percentSwipeDelta().magnitude();
    if (_amount > kDismissAmount) {
        sceneObject()->SetActive(false);
        // Without this return the last line would switch the popup on again.
        return;
    }
    // Under the pause menu the hint would read as one more of its buttons: it waits for the game.
    if (auto* popup = _popup.get()) popup->SetActive(Engine::Time::timeScale() > 0);
}

}  // namespace Client::Ui
