/*
 * Decides once a frame, after the regular updates, which weapon the player could fire now, and
 * derives both marks from it. The linked reticle is given the weapon's kind, while a ring instance
 * owned by this object is placed where the weapon says its effect would land. The accessors report
 * the result of the latest pass.
 */
#include "game/player/AimPreview.h"

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedLink.h"
#include "game/player/GunWeapon.h"
#include "game/player/Player.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"

namespace Client::PlayerWeapon {

using namespace Engine;
using Kind = Ui::Reticle::Kind;

void AimPreview::Reflect(Reflector& r) { Field(r, "_ring", _ring); }

// A null weapon fails every cast and gives None. A RemoteWeapon is Ground if it fires on MouseUp,
// Wave for any other trigger.
Kind AimPreview::KindOf(const IPlayerWeapon* weapon) {
    if (dynamic_cast<const SprayWeapon*>(weapon)) return Kind::Stream;
    if (dynamic_cast<const GunWeapon*>(weapon)) return Kind::Bullet;
    if (auto* remote = dynamic_cast<const RemoteWeapon*>(weapon))
        return remote->fireTrigger() == RemoteWeapon::FireTrigger::MouseUp ? Kind::Ground : Kind::Wave;
    return Kind::None;
}

void AimPreview::OnCreate() {
    _player.reset(sceneObject()->GetComponentInParent<Playerr::Player>());
    // One instance is created here, then moved and toggled rather than spawned per shot.
    if (_ring) _ringObject.reset(Instantiate(_ring, transform()));
    ShowRing(false);
}

bool AimPreview::landing(Vec3& point) const {
    if (!_ringShown) return false;
    point = _landing;
    return true;
}

void AimPreview::ShowRing(bool visible) {
    // Kept apart from the ring object, so landing() answers even when no ring template is set.
    _ringShown = visible;
    if (SceneObject* ring = _ringObject.get(); ring && ring->activeSelf() != visible) ring->SetActive(visible);
}

void AimPreview::OnLateUpdate() {
    IPlayerWeapon* weapon = nullptr;
    if (Playerr::Player* player = _player.get(); player && player->canFire()) {
        Playerr::WeaponContainer& weapons = player->weaponContainer();
        const int current = weapons.currentWeaponId();
        // An index of -1 or one past the end leaves weapon null, which means no ring and kind
        // None.
        if (current >= 0 && current < weapons.count()) weapon = weapons.GetWeapon(current);
    }
    _kind = KindOf(weapon);
    if (!_reticle) _reticle.reset(SharedLink::GetLink<Ui::Reticle>());
    if (Ui::Reticle* reticle = _reticle.get()) reticle->kind(_kind);

    // The weapon's own test: it draws the ring exactly when a release now would fire.
    auto* remote = dynamic_cast<RemoteWeapon*>(weapon);
    Vec3 point;
    const bool shown = remote && remote->LandingPreview(point);
    ShowRing(shown);
    if (!shown) return;
    _landing = point;
    _ringRadius = remote->effectRadius();
    if (SceneObject* ring = _ringObject.get()) {
        ring->transform()->position({point.x, point.y + kRingLift, point.z});
        // The ring is a child of this object, so its rotation is reset each frame to keep it flat
        // when the parent turns.
        ring->transform()->rotation(Quat::identity());
        // The radius serves directly as the scale, 2.5 giving {2.5, 1, 2.5}, so the template must
        // have a radius of 1 to match the effect.
        ring->transform()->localScale({_ringRadius, 1, _ringRadius});
    }
}

void AimPreview::OnDeactivate() { ShowRing(false); }

}  // namespace Client::PlayerWeapon
