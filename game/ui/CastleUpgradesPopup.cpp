/*
 * Fills a row of shop slots from the castle upgrades and the player model, and turns clicks on
 * them into purchases. Creation looks up the model, the purse and the click event; activation
 * subscribes and refreshes the whole row. A click then runs through OnSlotClick to Buy, which
 * checks, charges and redraws just the slot that changed. Prices are read afresh at each refresh
 * and each purchase, so no cost is cached here.
 */
#include "game/ui/CastleUpgradesPopup.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

namespace {
using SlotClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickSlotEvent>::Action;
using SlotButtonState = PlayerElementsUpgradePopup::SlotButtonState;
using Kind = Game::CastleUpgrades::Kind;
constexpr int kHandlerOrder = 100;
}  // namespace

void CastleUpgradesPopup::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_view", _view);
    Engine::Field(r, "_elements", _elements);
}

// Just _view is required; _elements may be left unset, and then Buy skips refreshing it.
std::string CastleUpgradesPopup::ValidateContent() const { return _view ? std::string() : std::string("a _view"); }

void CastleUpgradesPopup::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("CastleUpgradesPopup(notFound=SharedObject)");
        return;
    }
    _playerModel.reset(injector->GetExternalLink<Playerr::PlayerModel>());
    _money.reset(injector->GetExternalLink<Money>());
    _clickSlotEvent = &injector->GetExternalEvent<Tamsel::ClickSlotEvent>();
}

void CastleUpgradesPopup::OnActivate() {
    if (_clickSlotEvent) _clickSlotEvent->Add(SlotClickHandler::Make(this, &CastleUpgradesPopup::OnSlotClick), kHandlerOrder);
    ApplyPopupState();
}

void CastleUpgradesPopup::OnDeactivate() {
    // Built from the same object, method and order as in OnActivate, so that it matches the
    // handler added there.
    if (_clickSlotEvent) _clickSlotEvent->Del(SlotClickHandler::Make(this, &CastleUpgradesPopup::OnSlotClick), kHandlerOrder);
}

void CastleUpgradesPopup::ApplyPopupState() {
    auto* view = _view.get();
    if (!view) return;
    // Adds only the slots still lacking, so activating the popup again does not lengthen the row.
    if (view->slotCount() < kSlots) view->AddSlots(kSlots - view->slotCount());
    for (int i = 0; i < kSlots; ++i) SlotUpdate(i);
}

// Uses the view unchecked: both callers, ApplyPopupState and Buy, make sure it exists first.
void CastleUpgradesPopup::SlotUpdate(int i) {
    auto* view = _view.get();
    auto* castle = SharedLink::GetLink<Game::CastleUpgrades>();
    if (i < Game::CastleUpgrades::kKinds) {
        if (!castle) return;
        const Kind kind = static_cast<Kind>(i);
        // The button shows whether another rank exists, not whether the player can afford it; the
        // purse is first asked in Buy.
        view->SetSlotButtonState(i, castle->canBuy(kind) ? SlotButtonState::Money : SlotButtonState::Max);
        if (castle->canBuy(kind)) view->SetSlotButtonCostText(i, std::to_string(castle->GetCost(kind)));
        view->SetSlotSprite(i, Game::CastleUpgrades::RuleOf(kind).sprite);
        view->SetSlotLevelText(i, "RANK " + std::to_string(castle->rank(kind)));
        view->SetSlotNextText(i, castle->CardText(kind));
        return;
    }
    // The element for sale: only while there is one, else the slot is hidden.
    auto* model = _playerModel.get();
    // A cost of 0 means no element is for sale. GetNextOpenSkill is dereferenced below on the
    // strength of a positive cost, so keep the early return ahead of it.
    const int cost = model ? model->GetNextSkillOpenCost() : 0;
    if (auto* slot = view->slot(i)) slot->SetActive(cost > 0);
    if (cost <= 0) return;
    const auto* next = model->GetNextOpenSkill();
    view->SetSlotButtonState(i, SlotButtonState::Money);
    view->SetSlotButtonCostText(i, std::to_string(cost));
    view->SetSlotSprite(i, next->sprite());
    view->SetSlotLevelText(i, "NEW");
    std::string name = next->name();
    // toupper needs a value in the unsigned char range; a negative char passed directly would be
    // undefined behaviour.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    view->SetSlotNextText(i, "OPEN\n" + name);
}

void CastleUpgradesPopup::OnSlotClick(Tamsel::ClickSlotEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name == "castle-slot.upgrade") Buy(click.id);
}

void CastleUpgradesPopup::Buy(int i) {
    auto* money = _money.get();
    auto* model = _playerModel.get();
    auto* castle = SharedLink::GetLink<Game::CastleUpgrades>();
    if (!money || !_view || i < 0 || i >= kSlots) return;
    if (i < Game::CastleUpgrades::kKinds) {
        const Kind kind = static_cast<Kind>(i);
        // Taking the money must stay the last condition: it both tests and charges, so an upgrade
        // at its top rank is turned down before any coins leave the purse.
        if (!castle || !castle->canBuy(kind) || !money->TakeIfIsSufices(castle->GetCost(kind))) return;
        castle->Buy(kind);
        SlotUpdate(i);
        return;
    }
    const int cost = model ? model->GetNextSkillOpenCost() : 0;
    if (cost <= 0 || !money->IsSufices(cost)) return;
    // Price and name are read before opening, because afterwards the model's next element is a
    // different one or none.
    const std::string name = model->GetNextOpenSkill()->name();
    // Coins are taken only once the element has really opened; a refusal here costs the player
    // nothing.
    if (!model->OpenNextSkill()) return;
    money->Take(cost);
    Engine::Log::Info("CastleUpgradesPopup.Buy(open player-element-" + name + ")");
    // Offers the following element in the same slot, or hides the slot when none is left.
    SlotUpdate(i);
    if (auto* elements = _elements.get()) elements->Refresh();
}

}  // namespace Client::Ui
