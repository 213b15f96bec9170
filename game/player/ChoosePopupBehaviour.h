#pragma once
// Keeps the weapon choice widget in step with the weapon container: icons, chosen slot and each
// weapon's cooldown fill.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Behaviour.h"
#include "game/player/ChooseWidget.h"

namespace Client::Playerr {

class WeaponContainer;

class ChoosePopupBehaviour : public Tamsel::Behaviour {
public:
    // Cooldowns shorter than this flash by too fast to be worth a fill.
    static constexpr float kMinShownCooldown = 0.3f;

    void Bind(IInjector& injector) override;

protected:
    // Shows the widget (which then reports slot 0).
    void Enter() override;
    // Hides the widget, unless it is already gone.
    void Exit() override;
    void Tick() override;

private:
    Engine::Ref<Ui::ChooseWidget> _widget;
    WeaponContainer* _weaponContainer = nullptr;
    int _weaponListDirty = 0;
    std::vector<std::string> _sprites;  // reused for every icon refresh
};

}  // namespace Client::Playerr
