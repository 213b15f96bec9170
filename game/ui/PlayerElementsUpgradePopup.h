#pragma once
// The upgrade popup's passive view: makes the slots and sets their parts by slot index. A slot's
// children are, by index: 0 the level text, 1 the alternative button, 2 the buy button (its child 0
// the price text), 3 the element icon, 4 what the next level gives.
#include <array>
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Client::Ui {

class PlayerElementsUpgradePopup : public Engine::Component {
public:
    enum class SlotButtonState { Rv = 0, Money = 1, Max = 2 };

    // Copies of the slot template as the last children of the container, each named by its index
    // so that input scripts can address "Slots/N".
    void AddSlots(int count);
    int slotCount() const;
    // Null past the last slot.
    Engine::SceneObject* slot(int id) const;
    void SetSlotButtonState(int id, SlotButtonState state);
    void SetSlotButtonCostText(int id, const std::string& text);
    void SetSlotLevelText(int id, const std::string& text);
    void SetSlotSprite(int id, const std::string& sprite);
    void SetSlotNextText(int id, const std::string& text);

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

private:
    // Null for an id past the last slot or a slot without that child.
    Engine::SceneObject* SlotPart(int id, int child) const;

    Engine::TemplateRef _slotTemplate;
    Engine::Ref<Engine::Transform> _content;
};

}  // namespace Client::Ui

template <>
struct Engine::EnumNames<Client::Ui::PlayerElementsUpgradePopup::SlotButtonState> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Rv", 0}, {"Money", 1}, {"Max", 2}}};
};
