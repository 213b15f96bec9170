#include "game/player/WeaponContainer.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "framework/IInjector.h"
#include "framework/LinkNeeds.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/progression/SkillModel.h"

namespace Client::Playerr {

using namespace Engine;
using PlayerWeapon::IPlayerWeapon;

static void CheckIndex(int i, std::size_t size, const char* what) {
    // The negative test comes before the cast to an unsigned type. For an empty list the message
    // reads "outside 0..-1".
    if (i < 0 || static_cast<std::size_t>(i) >= size)
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(i) + " outside 0.." +
                                std::to_string(static_cast<int>(size) - 1));
}

void WeaponContainer::StateNeeds(LinkNeeds& needs) const {
    needs.Internal<PlayerWeapon::PlayerWeaponConnector>("a _weaponConnector (the PlayerWeaponConnector the weapons hang on)");
    needs.Internal<Player>("a Player owning the WeaponContainer");
}

void WeaponContainer::Bind(IInjector& injector) {
    _weapons.clear();
    _skills.clear();
    _weaponConnector = injector.GetInternalLink<PlayerWeapon::PlayerWeaponConnector>();
    _player = injector.GetInternalLink<Player>();
    // The emptied lists make any earlier id invalid.
    _currentWeaponId = -1;
    NewStamp();
}

void WeaponContainer::NewStamp() {
    _weaponListDirty = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

WeaponContainer::WeaponSlot WeaponContainer::CreateWeapon(const TemplateRef& templ, SkillModel* skillModel) {
    // Unbound (its player was refused) it has nowhere to hang a weapon.
    SceneObject* copy = templ && _weaponConnector ? Instantiate(templ, _weaponConnector->transform()) : nullptr;
    IPlayerWeapon* weapon = copy ? copy->GetComponent<IPlayerWeapon>() : nullptr;
    if (!weapon) {
        // Bad content must not stop the battle: the element is left out and the others still fire.
        Log::Error("WeaponContainer: no weapon for the element \"" + skillModel->name() + "\" (template \"" +
                   (templ ? templ.path() : std::string()) + "\")");
        if (copy) Engine::Destroy(copy);
        return {};
    }
    copy->transform()->localPosition(Vec3::zero());
    copy->transform()->localRotation(Quat::identity());
    weapon->source(skillModel);
    return {copy, weapon};
}

void WeaponContainer::AddWeapon(SkillModel* skillModel) {
    WeaponSlot slot = CreateWeapon(skillModel->currentPlayerWeaponTemplate(), skillModel);
    if (!slot.weapon) return;
    // Ranks are bought for the top weapon level only, so they ride on the current template's weapon.
    if (skillModel->rank() > 0) slot.weapon->ApplyRanks(skillModel->damageScale(), skillModel->rateScale());
    _skills.push_back(skillModel);
    _weapons.push_back(slot);
    NewStamp();
}

// Both indexes are checked before anything is created, and the new weapon exists before the old
// one is destroyed, so a failure leaves the slot as it was. The id doesn't change, so a replaced
// current weapon stays current.
void WeaponContainer::ReplaceWeapon(int id, SkillModel* skillModel, int weaponId) {
    CheckIndex(id, _weapons.size(), "ReplaceWeapon");
    const auto& templates = skillModel->config()->playerWeaponTemplates;
    CheckIndex(weaponId, templates.size(), "ReplaceWeapon template");
    WeaponSlot slot = CreateWeapon(templates[weaponId], skillModel);
    if (!slot.weapon) return;  // the old weapon stays
    // A weapon whose object is already gone reads null here and needs no destroying.
    if (auto* old = _weapons[id].get()) Engine::Destroy(old->sceneObject());
    _weapons[id] = slot;
    _skills[id] = skillModel;
    NewStamp();
}

IPlayerWeapon* WeaponContainer::GetWeapon(int i) const {
    CheckIndex(i, _weapons.size(), "GetWeapon");
    return _weapons[i].get();
}

WeaponContainer::SkillModel* WeaponContainer::GetWeaponSkill(int i) const {
    CheckIndex(i, _skills.size(), "GetWeaponSkill");
    return _skills[i];
}

WeaponContainer::SkillModel* WeaponContainer::GetCurrentWeaponSkill() const {
    // The -1 must be caught here, since GetWeaponSkill would throw for it.
    return _currentWeaponId == -1 ? nullptr : GetWeaponSkill(_currentWeaponId);
}

void WeaponContainer::currentWeaponId(int value) {
    // Negative values are refused, so a selection can be changed but not cleared here; only Bind
    // goes back to -1.
    if (value < 0 || value == _currentWeaponId || value >= count()) return;
    _currentWeaponId = value;
}

void WeaponContainer::Tick() {
    // In a pause the pointer works the pause menu: no weapon may fire, nor on the release of a press
    // that began there (the tap on "Resume"). A press that begins after the pause is the player's
    // own, even on the frame right after that tap was let go.
    const Input& input = Input::Get();
    const bool paused = Time::timeScale() <= 0;
    if (paused && input.pointerHeld()) _pressFromPause = true;
    else if (input.pointerPressedThisFrame() || (!input.pointerHeld() && !input.pointerReleasedThisFrame()))
        _pressFromPause = false;
    const bool playerCanFire = _player && _player->canFire() && !paused && !_pressFromPause;
    for (int i = 0; i < count(); ++i)
        if (auto* weapon = _weapons[i].get()) weapon->canFire(i == _currentWeaponId && playerCanFire);
}

}  // namespace Client::Playerr
