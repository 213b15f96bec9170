/*
 * Drives a row of slots by switching and recolouring their children by index. A choice made by tap
 * or by id ends in the same setter, which flips the two markers of every slot and then stores the
 * id. Filling the row with sprites recolours the chosen marker but leaves its visibility alone, so
 * the two can happen in either order.
 */
#include "game/player/ChooseWidget.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Client::Ui {

namespace {
// A slot with too few children is skipped, so content may leave a marker out.
void SetChildActive(Engine::SceneObject& slot, int child, bool active) {
    if (child < slot.childCount()) slot.GetChild(child)->SetActive(active);
}
}  // namespace

void ChooseWidget::SelectedColor::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "sprite", sprite);
    Engine::Field(r, "color", color);
}

void ChooseWidget::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_selectedColor", _selectedColor);
    Engine::Field(r, "_selectedColors", _selectedColors);
}

Engine::Color ChooseWidget::SelectedColorFor(const std::string& sprite) const {
    // The first matching entry wins; a duplicate further down has no effect.
    for (const auto& entry : _selectedColors)
        if (entry.sprite == sprite) return entry.color;
    return _selectedColor;
}

int ChooseWidget::slotCount() const { return sceneObject()->childCount(); }

Engine::Transform* ChooseWidget::GetSlot(int i) const {
    if (i < 0 || i >= slotCount()) return nullptr;
    return sceneObject()->GetChild(i)->transform();
}

void ChooseWidget::currentSlotId(int v) {
    for (int i = 0; i < slotCount(); ++i) {
        Engine::SceneObject& slot = *sceneObject()->GetChild(i);
        SetChildActive(slot, 0, i == v);
        SetChildActive(slot, 1, i != v);
    }
    _currentSlotId = v;
}

void ChooseWidget::SetSprites(const std::vector<std::string>& sprites) {
    int count = static_cast<int>(sprites.size());
    // With 4 slots and 2 sprites, slots 0 and 1 are filled and the last loop hides 2 and 3; with 6
    // sprites the last two are ignored.
    int shown = std::min(slotCount(), count);
    for (int i = 0; i < shown; ++i) {
        Engine::SceneObject& slot = *sceneObject()->GetChild(i);
        if (slot.childCount() > 2)
            if (auto* icon = slot.GetChild(2)->GetComponent<Engine::Image>()) icon->sprite(sprites[i]);
        if (slot.childCount() > 0)
            if (auto* marker = slot.GetChild(0)->GetComponent<Engine::Image>()) marker->color(SelectedColorFor(sprites[i]));
    }
    // Goes over every slot, so those hidden by a shorter list come back with a longer one.
    for (int i = 0; i < slotCount(); ++i) sceneObject()->GetChild(i)->SetActive(i < count);
}

void ChooseWidget::OnClick(Engine::Transform* slot) {
    if (slot) currentSlotId(slot->GetSiblingIndex());
}

}  // namespace Client::Ui
