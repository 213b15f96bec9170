/*
 * Carries data both ways between the choice widget and the weapon container. The chosen slot flows
 * from the widget to the container, while icons and cooldown fills flow from the container to the
 * widget. Showing and hiding the widget follows the behaviour's entry and exit, and a widget that
 * is gone turns each step into a no-op.
 */
#include "game/player/ChoosePopupBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/IInjector.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/WeaponContainer.h"
#include "game/progression/SkillModel.h"

namespace Client::Playerr {

using namespace Engine;

void ChoosePopupBehaviour::Bind(IInjector& injector) {
    _widget.reset(injector.GetExternalLink<Ui::ChooseWidget>());
    _weaponContainer = injector.GetInternalLink<WeaponContainer>();
}

void ChoosePopupBehaviour::Enter() {
    if (auto* widget = _widget.get()) widget->sceneObject()->SetActive(true);
}

void ChoosePopupBehaviour::Exit() {
    if (auto* widget = _widget.get()) widget->sceneObject()->SetActive(false);
}

void ChoosePopupBehaviour::Tick() {
    auto* widget = _widget.get();
    if (!widget) return;
    WeaponContainer& container = *_weaponContainer;
    // The container's value is compared with the last one seen, so icons are rebuilt once per
    // change and not on each tick.
    if (_weaponListDirty != container.weaponListDirty()) {
        _sprites.clear();
        for (int i = 0; i < container.count(); ++i) _sprites.push_back(container.GetWeaponSkill(i)->sprite());
        widget->SetSprites(_sprites);
        _weaponListDirty = container.weaponListDirty();
    }
    container.currentWeaponId(widget->currentSlotId());
    for (int i = 0; i < container.count(); ++i) {
        auto* weapon = container.GetWeapon(i);
        // Stays 0 for a ready weapon, which clears the fill; cooldownNormalized keeps its last
        // value after a recovery. A 0.2 s cooldown also shows 0, while one of 0.3 s or more shows
        // its progress.
        float v = 0;
        if (weapon && weapon->isCooldown() && weapon->cooldownDuration() >= kMinShownCooldown)
            v = weapon->cooldownNormalized();
        Transform* slot = widget->GetSlot(i);
        // The fill image is the slot's fourth child, so the order of a slot's children matters
        // here.
        Transform* fill = slot && slot->childCount() > 3 ? slot->GetChild(3) : nullptr;
        if (auto* image = fill ? fill->sceneObject()->GetComponent<Image>() : nullptr) image->fillAmount(v);
    }
}

}  // namespace Client::Playerr
