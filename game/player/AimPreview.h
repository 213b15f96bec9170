#pragma once
// The aim marks of the battle, beside the player: the reticle's form follows the current weapon,
// and while the pointer is held with a weapon that fires on release, a ring on the ground shows
// where its effect will land and how wide it will strike. The ring goes on release, in a pause
// and when another weapon is chosen.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/player/Reticle.h"

namespace Client::PlayerWeapon {
class IPlayerWeapon;
}
namespace Client::Playerr {
class Player;
}

namespace Client::PlayerWeapon {

class AimPreview : public Engine::Component {
public:
    // The ring floats this far above the landing point so that the ground does not hide it.
    static constexpr float kRingLift = 0.04f;

    static Ui::Reticle::Kind KindOf(const IPlayerWeapon* weapon);

    // The current weapon's form; None outside the battle or without a weapon.
    Ui::Reticle::Kind kind() const { return _kind; }
    // Where the ring's centre is (the effect's landing point); false while the ring is hidden.
    bool landing(Engine::Vec3& point) const;
    // The ring's radius as shown (the effect's damage radius).
    float ringRadius() const { return _ringRadius; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDeactivate() override;

private:
    void ShowRing(bool visible);

    Engine::TemplateRef _ring;
    Engine::Ref<Playerr::Player> _player;
    Engine::Ref<Engine::SceneObject> _ringObject;
    Engine::Ref<Ui::Reticle> _reticle;  // looked up again while empty: the battle screen appears later
    Ui::Reticle::Kind _kind = Ui::Reticle::Kind::None;
    bool _ringShown = false;
    Engine::Vec3 _landing;
    float _ringRadius = 0;
};

}  // namespace Client::PlayerWeapon
