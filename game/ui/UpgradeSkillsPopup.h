#pragma once
// The upgrade popup's controller: one slot per open element with its icon, level and price; a click
// on a slot's buy button ("skill-slot.upgrade") pays the price from the wallet and raises the
// element one level. Shown while its object is active.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ClickSlotEvent.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/progression/Money.h"
#include "game/ui/PlayerElementsUpgradePopup.h"
#include "game/progression/PlayerModel.h"

namespace Client::Ui {

class UpgradeSkillsPopup : public Engine::Component {
public:
    // Bound to the lobby's upgrade button and the popup's close button.
    void Open();
    void Close();

    // The card's account of the next level: its damage per second, radius and rate, and the new
    // way to fire when that changes ("Release to drop meteors"); "MAX LEVEL" at the top.
    static std::string NextLevelText(const Playerr::Skills::SkillModel& skill);
    // Past the last weapon level: the next rank's gain and the top weapon's numbers with it; "MAX
    // RANK" when none is left.
    static std::string NextRankText(const Playerr::Skills::SkillModel& skill);
    // Shows every open element again (one may have opened while the popup is up).
    void Refresh() { ApplyPopupState(); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ApplyPopupState();
    void SkillSlotUpdate(int i);
    void SkillSlotUpgrade(int i);
    void OnSlotClick(Tamsel::ClickSlotEvent& click, Tamsel::CustomEvent::EventOptions& options);

    Engine::Ref<PlayerElementsUpgradePopup> _popup;
    Engine::Ref<Playerr::PlayerModel> _playerModel;
    Engine::Ref<Money> _money;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickSlotEvent>* _clickSlotEvent = nullptr;
};

}  // namespace Client::Ui
