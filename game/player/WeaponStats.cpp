/*
 * Works out a weapon's comparison numbers by building a throwaway copy of its template and reading
 * the components on it. Of tries gun, spray and remote weapon in that order and averages damage
 * over firing plus recovery; OfLevel picks the template by index, and TriggerChangesAt compares
 * two such results. A missing template, level or weapon gives an empty result instead of zeros, so
 * callers have to check.
 */
#include "game/player/WeaponStats.h"

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "game/damage/MeteorProjectile.h"
#include "game/damage/SplashDamageArea.h"
#include "game/damage/WaveDamageArea.h"
#include "game/player/GunWeapon.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"

namespace Client::PlayerWeapon {

namespace {
// A period of 0 yields a rate of 0 instead of a division by zero.
float PerSecond(float seconds) { return seconds > 0 ? 1.0f / seconds : 0.0f; }
}  // namespace

std::optional<WeaponStats> WeaponStats::Of(const Engine::TemplateRef& weapon) {
    if (!weapon) return std::nullopt;
    // A detached copy runs no lifecycle step: it is only read.
    auto copy = Engine::Content::BuildTemplate(*weapon.data());
    WeaponStats s;
    if (auto* gun = copy->GetComponent<GunWeapon>()) {
        const WeaponData& d = gun->weaponData();
        // The pause after the last shot counts too: 10 shots at 0.3 seconds plus a 1 second reload
        // take 4 seconds, so 10 damage a shot averages 25 per second.
        const float clipTime = d.clipCapacity * d.rateOfFire + d.clipCooldown;
        s.damagePerSecond = clipTime > 0 ? gun->damage() * d.clipCapacity / clipTime : 0;
        s.rate = PerSecond(d.rateOfFire);
        s.action = "shoot";
    } else if (auto* spray = copy->GetComponent<SprayWeapon>()) {
        const float cycle = spray->fireDuration() + spray->cooldownDuration();
        // Only the firing part of the cycle deals damage: 10 damage every 0.3 seconds over 3
        // seconds of spray and 1 of cooldown averages 25 per second.
        s.damagePerSecond = cycle > 0 ? spray->damage() * PerSecond(spray->shotPeriod()) * spray->fireDuration() / cycle : 0;
        s.rate = PerSecond(spray->shotPeriod());
        s.action = "spray";
    } else if (auto* remote = copy->GetComponent<RemoteWeapon>()) {
        // The weapon gives its damage to the effect it makes, once per cooldown.
        s.damagePerSecond = remote->damage() * PerSecond(remote->cooldownDuration());
        s.rate = PerSecond(remote->cooldownDuration());
        s.trigger = remote->fireTrigger() == RemoteWeapon::FireTrigger::MouseUp ? Trigger::Release : Trigger::Hold;
        s.action = "cast";
        // With no projectile, or one of another type, the action stays "cast" and the radius 0.
        // Waves change the wording but leave the radius at 0.
        if (remote->projectile()) {
            auto effect = Engine::Content::BuildTemplate(*remote->projectile().data());
            if (auto* meteor = effect->GetComponent<Weapon::MeteorProjectile>()) {
                s.radius = meteor->radius();
                s.action = "drop meteors";
            } else if (auto* splash = effect->GetComponent<Weapon::SplashDamageArea>()) {
                s.radius = splash->radius();
                s.action = "drop a splash";
            } else if (effect->GetComponent<Weapon::WaveDamageArea>()) {
                s.action = "send waves";
            }
        }
    } else {
        return std::nullopt;
    }
    return s;
}

std::optional<WeaponStats> WeaponStats::OfLevel(const Playerr::Skills::SkillConfig& element, int levelIndex) {
    const auto& weapons = element.playerWeaponTemplates;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(weapons.size())) return std::nullopt;
    return Of(weapons[static_cast<std::size_t>(levelIndex)]);
}

bool WeaponStats::TriggerChangesAt(const Playerr::Skills::SkillConfig& element, int levelIndex) {
    // For level 0 the earlier index is -1, which OfLevel answers with an empty result, so the
    // first level never counts as a change.
    auto before = OfLevel(element, levelIndex - 1), now = OfLevel(element, levelIndex);
    return before && now && before->trigger != now->trigger;
}

std::string WeaponStats::TriggerText() const { return (trigger == Trigger::Release ? "Release to " : "Hold to ") + action; }

}  // namespace Client::PlayerWeapon
