/*
 * Fills a container with copies of a slot template and sets the texts, icon and buttons of each
 * slot on request. A slot's id is its child index in the container, so every child there counts as
 * a slot. The setters reach their target through SlotPart, which checks the id and the child
 * index; where a slot, part or component is absent, the call does nothing. AddSlots has to run
 * before the setters can have an effect on new slots.
 */
#include "game/ui/PlayerElementsUpgradePopup.h"

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

void PlayerElementsUpgradePopup::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_slotTemplate", _slotTemplate);
    Engine::Field(r, "_content", _content);
}

std::string PlayerElementsUpgradePopup::ValidateContent() const {
    if (!_slotTemplate) return "a _slotTemplate";
    if (!_content) return "a _content transform";
    return {};
}

int PlayerElementsUpgradePopup::slotCount() const {
    auto* content = _content.get();
    return content ? content->sceneObject()->childCount() : 0;
}

// Adds to the slots already there instead of replacing them. Each copy is named after it has
// joined the container, since its sibling index is known only then: with 3 children present, the
// next becomes "3".
void PlayerElementsUpgradePopup::AddSlots(int count) {
    auto* content = _content.get();
    if (!content) return;
    for (int i = 0; i < count; ++i)
        if (Engine::SceneObject* slot = Engine::Instantiate(_slotTemplate, content))
            slot->name(std::to_string(slot->GetSiblingIndex()));
}

Engine::SceneObject* PlayerElementsUpgradePopup::slot(int id) const {
    auto* content = _content.get();
    return content && id >= 0 && id < slotCount() ? content->sceneObject()->GetChild(id) : nullptr;
}

// Only the upper bound of child is checked, so callers must pass 0 or more; the setters here pass
// constants from 0 to 4.
Engine::SceneObject* PlayerElementsUpgradePopup::SlotPart(int id, int child) const {
    auto* content = _content.get();
    if (!content || id < 0 || id >= slotCount()) return nullptr;
    Engine::SceneObject* slot = content->sceneObject()->GetChild(id);
    return child < slot->childCount() ? slot->GetChild(child) : nullptr;
}

// Each button is shown for its own state and hidden for the rest. Max matches neither test, so it
// hides both.
void PlayerElementsUpgradePopup::SetSlotButtonState(int id, SlotButtonState state) {
    if (auto* rv = SlotPart(id, 1)) rv->SetActive(state == SlotButtonState::Rv);
    if (auto* buy = SlotPart(id, 2)) buy->SetActive(state == SlotButtonState::Money);
}

void PlayerElementsUpgradePopup::SetSlotButtonCostText(int id, const std::string& text) {
    // The price text sits one level deeper than the other parts, on the buy button's first child,
    // hence the extra child check.
    auto* buy = SlotPart(id, 2);
    if (!buy || buy->childCount() < 1) return;
    if (auto* label = buy->GetChild(0)->GetComponent<Engine::Text>()) label->text(text);
}

void PlayerElementsUpgradePopup::SetSlotLevelText(int id, const std::string& text) {
    if (auto* part = SlotPart(id, 0))
        if (auto* label = part->GetComponent<Engine::Text>()) label->text(text);
}

void PlayerElementsUpgradePopup::SetSlotSprite(int id, const std::string& sprite) {
    if (auto* part = SlotPart(id, 3))
        if (auto* image = part->GetComponent<Engine::Image>()) image->sprite(sprite);
}

}  // namespace Client::Ui

namespace Client::Ui {

void PlayerElementsUpgradePopup::SetSlotNextText(int id, const std::string& text) {
    if (auto* part = SlotPart(id, 4))
        if (auto* label = part->GetComponent<Engine::Text>()) label->text(text);
}

}  // namespace Client::Ui
