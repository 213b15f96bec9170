/*
 * Fills the popup's slots from the open elements and sells upgrades for them. Open and Close only
 * switch this object, while the activation hooks show or hide the view, manage the click
 * subscription and refresh the slots. A click passes through OnSlotClick to SkillSlotUpgrade,
 * which pays, raises the level and redraws that one slot. Slot i stands for GetSkill(i)
 * throughout.
 */
#include "game/progression/UpgradeSkillsPopup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

namespace {
using SlotClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickSlotEvent>::Action;
using SlotButtonState = PlayerElementsUpgradePopup::SlotButtonState;
constexpr int kHandlerOrder = 100;
}  // namespace

void UpgradeSkillsPopup::Open() { sceneObject()->SetActive(true); }

void UpgradeSkillsPopup::Close() { sceneObject()->SetActive(false); }

void UpgradeSkillsPopup::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        // The links and the event pointer stay null after this return, so activation subscribes to
        // nothing and ApplyPopupState leaves early.
        Engine::Log::Error("UpgradeSkillsPopup(notFound=SharedObject)");
        return;
    }
    _popup.reset(injector->GetExternalLink<PlayerElementsUpgradePopup>());
    _playerModel.reset(injector->GetExternalLink<Playerr::PlayerModel>());
    _money.reset(injector->GetExternalLink<Money>());
    _clickSlotEvent = &injector->GetExternalEvent<Tamsel::ClickSlotEvent>();
    if (!_popup) Engine::Log::Error("UpgradeSkillsPopup(notFoundLink=PlayerElementsUpgradePopup)");
}

void UpgradeSkillsPopup::OnActivate() {
    if (auto* popup = _popup.get()) popup->sceneObject()->SetActive(true);
    if (_clickSlotEvent) _clickSlotEvent->Add(SlotClickHandler::Make(this, &UpgradeSkillsPopup::OnSlotClick), kHandlerOrder);
    ApplyPopupState();
}

void UpgradeSkillsPopup::OnDeactivate() {
    if (_clickSlotEvent) _clickSlotEvent->Del(SlotClickHandler::Make(this, &UpgradeSkillsPopup::OnSlotClick), kHandlerOrder);
    if (auto* popup = _popup.get()) popup->sceneObject()->SetActive(false);
}

void UpgradeSkillsPopup::ApplyPopupState() {
    auto* popup = _popup.get();
    auto* model = _playerModel.get();
    if (!popup || !model) return;
    const int open = model->openSkillsCount();
    // Slots stay in the container when the popup closes; opening it again in the same scene only
    // adds the ones still missing, so every slot keeps matching its element.
    if (popup->slotCount() < open) popup->AddSlots(open - popup->slotCount());
    // Redraws old slots as well as new ones, since a level may have changed since the last
    // opening. With 3 slots and 4 open elements, one slot is added and all four are refreshed.
    for (int i = 0; i < open; ++i) SkillSlotUpdate(i);
}

void UpgradeSkillsPopup::SkillSlotUpdate(int i) {
    auto* popup = _popup.get();
    Playerr::Skills::SkillModel* skill = _playerModel->GetSkill(i);
    // GetUpgradeCost still returns a number at the top level, so the maximum is tested first. With
    // the default configuration, indices 0 and 1 show 10 and 20, and index 2 shows Max.
    if (!skill->isMaxLevel()) {
        popup->SetSlotButtonState(i, SlotButtonState::Money);
        popup->SetSlotButtonCostText(i, std::to_string(skill->GetUpgradeCost()));
    } else {
        popup->SetSlotButtonState(i, SlotButtonState::Max);
    }
    popup->SetSlotSprite(i, skill->sprite());
    popup->SetSlotLevelText(i, "LVL " + std::to_string(skill->levelNumber()));
}

void UpgradeSkillsPopup::OnSlotClick(Tamsel::ClickSlotEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name == "skill-slot.upgrade") SkillSlotUpgrade(click.id);
}

void UpgradeSkillsPopup::SkillSlotUpgrade(int i) {
    auto* model = _playerModel.get();
    auto* money = _money.get();
    // Only the open elements have slots; an id from elsewhere names none of them.
    if (!model || !money || !_popup || i < 0 || i >= model->openSkillsCount()) return;
    Playerr::Skills::SkillModel* skill = model->GetSkill(i);
    // Read before Upgrade, because the price depends on the level: going from index 0 to 1 costs
    // 10, but afterwards the same call gives 20.
    int cost = skill->GetUpgradeCost();
    if (!money->IsSufices(cost)) return;
    // Upgrade does nothing at the top level, so this test must stay ahead of Take or the player
    // would pay for no gain.
    if (skill->isMaxLevel()) return;
    money->Take(cost);
    skill->Upgrade();
    SkillSlotUpdate(i);
}

}  // namespace Client::Ui
