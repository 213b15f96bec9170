/*
 * Turns weapon changes and shots into gestures on the hand view. Shots arrive as events between
 * entry and exit, while weapon changes are found by polling the container on each tick and
 * comparing with the last id seen. A missing view silences the gestures but not the tracking.
 */
#include "game/player/HandBehaviour.h"

#include "framework/IInjector.h"
#include "game/player/WeaponContainer.h"

namespace Client::Playerr {

using namespace Engine;
using Tamsel::CustomEvent::EventOptions;

void HandBehaviour::Reflect(Reflector& r) { Field(r, "_handView", _handView); }

void HandBehaviour::Bind(IInjector& injector) {
    _weaponContainer = injector.GetInternalLink<WeaponContainer>();
    _weaponShotEvent = &injector.GetInternalEvent<PlayerWeapon::WeaponShotEvent>();
}

void HandBehaviour::Enter() {
    // Forgets the last weapon, so the next tick sees a change and sets the glow again.
    _cacheWeaponId = -1;
    if (auto* view = _handView.get()) view->bookIsOpen(true);
    _weaponShotEvent->Add(ShotEvent::Action::Make(this, &HandBehaviour::OnShot), 100);
}

void HandBehaviour::Exit() { _weaponShotEvent->Del(ShotEvent::Action::Make(this, &HandBehaviour::OnShot), 100); }

void HandBehaviour::OnShot(PlayerWeapon::WeaponShotEvent&, EventOptions&) {
    if (auto* view = _handView.get()) view->ShotTrigger();
}

void HandBehaviour::Tick() {
    const int current = _weaponContainer->currentWeaponId();
    if (current == _cacheWeaponId) return;
    auto* view = _handView.get();
    if (view) view->SetGlowFx(_weaponContainer->GetCurrentWeaponSkill());
    if (view && _cacheWeaponId != -1) {
        // Going from slot 2 to 0 swipes left, from 0 to 2 right.
        if (current < _cacheWeaponId)
            view->SwipeLeft();
        else
            view->SwipeRight();
    }
    // Stored even without a view, so the same change is not handled again on the next tick.
    _cacheWeaponId = current;
}

}  // namespace Client::Playerr
