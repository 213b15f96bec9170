#pragma once
// The second row of the upgrade popup: the castle's upgrades (door health, repair, coin pickup) and,
// while one is for sale, the next element to open with coins. A click on a slot's buy button
// ("castle-slot.upgrade", id = slot index) pays the price and buys one rank, or opens the element.
// Sits on the popup controller's object, so it is shown and hidden with the element slots.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ClickSlotEvent.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/progression/CastleUpgrades.h"
#include "game/progression/Money.h"
#include "game/ui/PlayerElementsUpgradePopup.h"
#include "game/progression/PlayerModel.h"
#include "game/ui/UpgradeSkillsPopup.h"

namespace Client::Ui {

class CastleUpgradesPopup : public Engine::Component {
public:
    // Slot ids: one per castle upgrade kind, then the element for sale.
    static constexpr int kElementSlot = Game::CastleUpgrades::kKinds;
    static constexpr int kSlots = kElementSlot + 1;

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ApplyPopupState();
    void SlotUpdate(int i);
    void Buy(int i);
    void OnSlotClick(Tamsel::ClickSlotEvent& click, Tamsel::CustomEvent::EventOptions& options);

    Engine::Ref<PlayerElementsUpgradePopup> _view;
    Engine::Ref<UpgradeSkillsPopup> _elements;
    Engine::Ref<Playerr::PlayerModel> _playerModel;
    Engine::Ref<Money> _money;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickSlotEvent>* _clickSlotEvent = nullptr;
};

}  // namespace Client::Ui
