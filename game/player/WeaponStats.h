#pragma once
// What one level's weapon does, in the numbers a player compares, read from the weapon template's
// own fields (and its projectile's for the area it hits): for the upgrade cards and the trigger hint.
#include <optional>
#include <string>

#include "engine/content/Reflector.h"
#include "game/progression/SkillConfig.h"

namespace Client::PlayerWeapon {

struct WeaponStats {
    enum class Trigger { Hold, Release };

    // Kept up over a whole clip or spray and the cooldown after it, on one enemy.
    float damagePerSecond = 0;
    // Shots (spray ticks, meteors) per second while firing.
    float rate = 0;
    // Of the area an effect hits; 0 for a weapon that hits what it meets.
    float radius = 0;
    Trigger trigger = Trigger::Hold;
    std::string action;  // what a shot does, after "Hold to" or "Release to": "drop meteors"

    // Empty for a template without a player weapon on its root.
    static std::optional<WeaponStats> Of(const Engine::TemplateRef& weapon);
    // The weapon of an element's level (counted from 0); empty past the element's list.
    static std::optional<WeaponStats> OfLevel(const Playerr::Skills::SkillConfig& element, int levelIndex);
    // True when the weapon of that level fires on release and the one before it while held, or the
    // other way round: a player who keeps the old habit fires nothing.
    static bool TriggerChangesAt(const Playerr::Skills::SkillConfig& element, int levelIndex);
    // "Release to drop meteors", "Hold to spray".
    std::string TriggerText() const;
};

}  // namespace Client::PlayerWeapon
