#pragma once
// The row of weapon slots on the battle screen. Every direct child is a slot whose children are:
// 0 the chosen marker, 1 the not-chosen marker, 2 the element icon, 3 the cooldown fill.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Client::Ui {

class ChooseWidget : public Engine::Component {
public:
    // A chosen marker's colour for the slots showing `sprite`, picked in content to stand out from
    // that icon (a yellow bolt on a yellow ring cannot be read).
    struct SelectedColor {
        std::string sprite;
        Engine::Color color;
        void Reflect(Engine::Reflector& r);
    };

    int currentSlotId() const { return _currentSlotId; }
    // No range check: an id that matches no slot shows every slot unchosen.
    void currentSlotId(int v);
    // Shows the first sprites on the first slots and hides slots beyond the list; the chosen slot
    // is left as it was.
    void SetSprites(const std::vector<std::string>& sprites);
    // Null past the last slot.
    Engine::Transform* GetSlot(int i) const;
    int slotCount() const;
    // Bound in content to each slot's tap, with the slot's own transform.
    void OnClick(Engine::Transform* slot);
    // The chosen marker's colour around `sprite`: its own entry, else the default.
    Engine::Color SelectedColorFor(const std::string& sprite) const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override { currentSlotId(0); }

private:
    int _currentSlotId = -1;
    Engine::Color _selectedColor{1, 1, 1, 1};
    std::vector<SelectedColor> _selectedColors;
};

}  // namespace Client::Ui
