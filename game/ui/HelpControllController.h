#pragma once
// Keeps the drag hint ("drag-to-move-popup") up until the player's drags add up to a tenth of the
// screen's shorter side, then hides it for good. While the game is paused the hint is hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "framework/TouchInput.h"

namespace Client::Ui {

class HelpControllController : public Engine::Component {
public:
    static constexpr const char* kPopupLinkName = "drag-to-move-popup";
    static constexpr float kDismissAmount = 0.1f;

    float amount() const { return _amount; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Deactivates its own object once dismissed; the total is never reset, so a re-shown hint
    // goes again on its next frame.
    void OnUpdate() override;

private:
    Engine::Ref<Engine::SceneObject> _popup;
    Engine::Ref<Tamsel::TouchInput> _touchInput;
    float _amount = 0;
};

}  // namespace Client::Ui
