/*
 * Runs the shop for element upgrades: it fills one slot per open element in a separate popup
 * object and turns clicks on those slots into purchases. OnCreate collects the popup, the player
 * model, the wallet and the click event from the SharedObject above; activation shows the popup,
 * subscribes to clicks and draws the slots, and deactivation undoes the first two. A click goes
 * through OnSlotClick to SkillSlotUpgrade, which checks, takes the money, raises the level or rank
 * and redraws that slot. Slot index and skill index are the same number throughout.
 */
#include "game/ui/UpgradeSkillsPopup.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/services/WrapText.h"
#include "game/player/WeaponStats.h"

namespace Client::Ui {

namespace {
using SlotClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickSlotEvent>::Action;
using SlotButtonState = PlayerElementsUpgradePopup::SlotButtonState;
// Add and Del both pass this order, so that the removal names the same entry as the subscription.
constexpr int kHandlerOrder = 100;
// A card is narrow: about this many capitals fit on one of its lines.
constexpr std::size_t kCardLineLength = 13;

// Whole numbers as they are, others with one decimal: "26", "2.6".
std::string Figure(float v) {
    char text[32];
    const float tenths = std::round(v * 10) / 10;
    std::snprintf(text, sizeof text, tenths == std::round(tenths) ? "%.0f" : "%.1f", tenths);
    return text;
}
}  // namespace

std::string UpgradeSkillsPopup::NextLevelText(const Playerr::Skills::SkillModel& skill) {
    if (!skill.config() || skill.isMaxLevel()) return "MAX LEVEL";
    const int next = skill.levelIndex() + 1;
    auto stats = PlayerWeapon::WeaponStats::OfLevel(*skill.config(), next);
    if (!stats) return "MAX LEVEL";
    std::string text = "NEXT LEVEL\n" + Figure(stats->damagePerSecond) + " DMG/S\n";
    // A radius of 0 gets no line, so the card's line count varies.
    if (stats->radius > 0) text += "RADIUS " + Figure(stats->radius) + " m\n";
    text += "RATE " + Figure(stats->rate) + "/S";
    if (PlayerWeapon::WeaponStats::TriggerChangesAt(*skill.config(), next)) {
        // Wrapped here because the trigger text is a sentence, while the other lines are short
        // figures.
        std::string trigger = Game::WrapText(stats->TriggerText(), kCardLineLength);
        // A space left at a break would push a centred line off centre.
        for (auto at = trigger.find(" \n"); at != std::string::npos; at = trigger.find(" \n")) trigger.erase(at, 1);
        text += "\n\n" + trigger;
    }
    return text;
}

// The figures start from the weapon at its current level without ranks, since OfLevel is given
// only the config and the level; the rank's share is multiplied in below.
std::string UpgradeSkillsPopup::NextRankText(const Playerr::Skills::SkillModel& skill) {
    if (!skill.config() || !skill.canBuyRank()) return "MAX RANK";
    auto stats = PlayerWeapon::WeaponStats::OfLevel(*skill.config(), skill.levelIndex());
    if (!stats) return "MAX RANK";
    using Playerr::Skills::SkillModel;
    const int next = skill.rank() + 1;
    // These are the whole scales at the next rank, not the step from the present one, so they
    // apply to the unranked figures.
    const float damage = SkillModel::DamageScaleOf(next), rate = SkillModel::RateScaleOf(next);
    // Odd ranks add damage, even ranks rate: the card names the one this rank raises.
    const bool damageRank = damage > skill.damageScale();
    std::string text = "RANK " + std::to_string(next) + "\n" +
                       (damageRank ? "+" + Figure(SkillModel::kDamagePerRank * 100) + "% DMG\n"
                                   : "+" + Figure(SkillModel::kRatePerRank * 100) + "% RATE\n");
    // Damage per second grows with both scales: 20 with a damage scale of 1.5 and a rate scale of
    // 1.2 shows 36. The rate line below takes the rate scale alone.
    text += Figure(stats->damagePerSecond * damage * rate) + " DMG/S\n";
    if (stats->radius > 0) text += "RADIUS " + Figure(stats->radius) + " m\n";
    text += "RATE " + Figure(stats->rate * rate) + "/S";
    return text;
}

void UpgradeSkillsPopup::Open() { sceneObject()->SetActive(true); }

void UpgradeSkillsPopup::Close() { sceneObject()->SetActive(false); }

void UpgradeSkillsPopup::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    // Leaving here keeps every link and the event pointer null; the later methods test them and do
    // nothing.
    if (!injector) {
        Engine::Log::Error("UpgradeSkillsPopup(notFound=SharedObject)");
        return;
    }
    _popup.reset(injector->GetExternalLink<PlayerElementsUpgradePopup>());
    _playerModel.reset(injector->GetExternalLink<Playerr::PlayerModel>());
    _money.reset(injector->GetExternalLink<Money>());
    _clickSlotEvent = &injector->GetExternalEvent<Tamsel::ClickSlotEvent>();
    if (!_popup) Engine::Log::Error("UpgradeSkillsPopup(notFoundLink=PlayerElementsUpgradePopup)");
}

// The event pointer is set once in OnCreate, but the subscription lasts only while this object is
// active, so clicks reach it only then.
void UpgradeSkillsPopup::OnActivate() {
    if (auto* popup = _popup.get()) popup->sceneObject()->SetActive(true);
    if (_clickSlotEvent) _clickSlotEvent->Add(SlotClickHandler::Make(this, &UpgradeSkillsPopup::OnSlotClick), kHandlerOrder);
    ApplyPopupState();
}

void UpgradeSkillsPopup::OnDeactivate() {
    // The handler is built afresh from the same object and method, and has to match the one given
    // to Add in both those and the order.
    if (_clickSlotEvent) _clickSlotEvent->Del(SlotClickHandler::Make(this, &UpgradeSkillsPopup::OnSlotClick), kHandlerOrder);
    if (auto* popup = _popup.get()) popup->sceneObject()->SetActive(false);
}

// Also serves Refresh, so it must bear repeated calls: with 3 slots and 5 open elements it adds 2,
// and the next call adds none but redraws all 5.
void UpgradeSkillsPopup::ApplyPopupState() {
    auto* popup = _popup.get();
    auto* model = _playerModel.get();
    if (!popup || !model) return;
    const int open = model->openSkillsCount();
    // Slots stay in the container when the popup closes; opening it again in the same scene only
    // adds the ones still missing, so every slot keeps matching its element.
    if (popup->slotCount() < open) popup->AddSlots(open - popup->slotCount());
    for (int i = 0; i < open; ++i) SkillSlotUpdate(i);
}

// Expects the popup and the model to be present and i to be below openSkillsCount; both callers
// check this first.
void UpgradeSkillsPopup::SkillSlotUpdate(int i) {
    auto* popup = _popup.get();
    Playerr::Skills::SkillModel* skill = _playerModel->GetSkill(i);
    if (!skill->isMaxLevel()) {
        popup->SetSlotButtonState(i, SlotButtonState::Money);
        popup->SetSlotButtonCostText(i, std::to_string(skill->GetUpgradeCost()));
    } else if (skill->canBuyRank()) {
        popup->SetSlotButtonState(i, SlotButtonState::Money);
        popup->SetSlotButtonCostText(i, std::to_string(skill->GetRankCost()));
    } else {
        popup->SetSlotButtonState(i, SlotButtonState::Max);
    }
    popup->SetSlotSprite(i, skill->sprite());
    popup->SetSlotLevelText(i, skill->rank() > 0 ? "RANK " + std::to_string(skill->rank())
                                                 : "LVL " + std::to_string(skill->levelNumber()));
    // Only a skill at its top level whose config has ranks gets the rank card, which reads "MAX
    // RANK" once they are used up. With no ranks, NextLevelText gives "MAX LEVEL".
    const bool ranks = skill->isMaxLevel() && skill->config()->maxRank > 0;
    popup->SetSlotNextText(i, ranks ? NextRankText(*skill) : NextLevelText(*skill));
}

void UpgradeSkillsPopup::OnSlotClick(Tamsel::ClickSlotEvent& click, Tamsel::CustomEvent::EventOptions&) {
    // Other clicks travel through the same event, so the name is compared before the id is taken
    // as a slot index.
    if (click.name == "skill-slot.upgrade") SkillSlotUpgrade(click.id);
}

void UpgradeSkillsPopup::SkillSlotUpgrade(int i) {
    auto* model = _playerModel.get();
    auto* money = _money.get();
    // Only the open elements have slots; an id from elsewhere names none of them.
    if (!model || !money || !_popup || i < 0 || i >= model->openSkillsCount()) return;
    Playerr::Skills::SkillModel* skill = model->GetSkill(i);
    if (skill->isMaxLevel()) {
        // Past the weapon levels the same button buys ranks.
        const int cost = skill->GetRankCost();
        // Nothing is taken unless both tests pass, and the payment uses the same cost that was
        // tested.
        if (!skill->canBuyRank() || !money->IsSufices(cost)) return;
        money->Take(cost);
        skill->BuyRank();
        SkillSlotUpdate(i);
        return;
    }
    int cost = skill->GetUpgradeCost();
    if (!money->IsSufices(cost)) return;
    money->Take(cost);
    skill->Upgrade();
    // Redraws after the purchase, so the slot shows the new level and the price of the following
    // step.
    SkillSlotUpdate(i);
}

}  // namespace Client::Ui
