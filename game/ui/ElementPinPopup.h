#pragma once
// The element chooser of the lobby, for a player with more than three open elements: a carousel of
// the open elements (PlayerElementsChoosePopup's ScrollView2), where "element-pin.pin" pins the one in
// the middle, so the roulette always draws it, and "element-pin.clear" unpins. Opened by
// "lobby.pin" from the lobby's PinButton, which shows only when the roulette runs; closed by
// "element-pin.close".
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"
#include "game/ui/PlayerElementsChoosePopup.h"

namespace Client::Playerr {
class PlayerModel;
}

namespace Client::Ui {

class ElementPinPopup : public Engine::Component {
public:
    // More open elements than this go through the roulette, and only then does a pin matter.
    static constexpr int kCarried = 3;

    // Shows the carousel with every open element, the pinned one (else the first) in the middle.
    void Open();
    void Close();
    // Pins the element in the middle of the carousel.
    void PinCentred();
    // The open element in the middle of the carousel, or null when it is not shown.
    const std::string* centred() const;

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The lobby button and the captions follow the model and the carousel.
    void OnUpdate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    Playerr::PlayerModel* model() const;
    int openCount() const;

    Engine::Ref<Engine::SceneObject> _screen;
    Engine::Ref<PlayerElementsChoosePopup> _popup;
    Engine::Ref<Engine::Text> _caption;
    Engine::Ref<Engine::Text> _status;
    Engine::Ref<Engine::SceneObject> _lobbyButton;
    Engine::Ref<Engine::Text> _lobbyButtonLabel;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    std::string _shownPin;  // what the texts show, so they change only when it does
    int _shownCentre = -2;
};

}  // namespace Client::Ui
