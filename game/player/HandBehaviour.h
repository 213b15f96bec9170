#pragma once
// Makes the hand react to the game: opens the book, turns a page when the current weapon changes,
// lights the current element's glow and plays the cast gesture on every shot message.
#include "engine/content/Reflector.h"
#include "framework/Behaviour.h"
#include "framework/OrderableEvent.h"
#include "game/player/PlayerHandView.h"
#include "game/player/WeaponShotEvent.h"

namespace Client::Playerr {

class WeaponContainer;

class HandBehaviour : public Tamsel::Behaviour {
public:
    void OnShot(PlayerWeapon::WeaponShotEvent& event, Tamsel::CustomEvent::EventOptions& options);

    void Bind(IInjector& injector) override;
    void Reflect(Engine::Reflector& r) override;

protected:
    // Opens the book and listens to shots; the first weapon seen lights its glow without a page turn.
    void Enter() override;
    // Stops listening; the book stays open.
    void Exit() override;
    void Tick() override;

private:
    using ShotEvent = Tamsel::CustomEvent::OrderableEvent<PlayerWeapon::WeaponShotEvent>;

    Engine::Ref<View::PlayerHandView> _handView;
    WeaponContainer* _weaponContainer = nullptr;
    ShotEvent* _weaponShotEvent = nullptr;
    int _cacheWeaponId = -1;
};

}  // namespace Client::Playerr
