#pragma once
// What an element's hits do to an enemy besides damage, with its strengths per weapon level: plain
// numbers in the element's asset, so that they can be tuned (and raised by later upgrades).
#include <array>
#include <vector>

#include "engine/content/Reflector.h"

namespace Client::Playerr::Skills {

struct ElementEffect {
    // Chill slows and, stacked, freezes; Burn damages over time; Chain jumps to nearby enemies;
    // Knockback pushes back along the road and stuns.
    enum class Kind { None = 0, Chill = 1, Burn = 2, Chain = 3, Knockback = 4 };

    // The strengths of one weapon level. Numbers that the kind does not use stay 0.
    struct Level {
        float slowPerStack = 0;   // Chill: share of speed each stack takes, at most kMaxSlow in all
        float stackDuration = 0;  // Chill: seconds the stacks last after the latest hit
        int stacksToFreeze = 0;   // Chill: stacks that freeze; 0 never freezes
        float freezeDuration = 0;
        float burnDamagePerSecond = 0;  // Burn: a new hit renews the burn, it does not add a second one
        float burnDuration = 0;
        int chainCount = 0;        // Chain: nearest enemies that a hit jumps to
        float chainRadius = 0;     // Chain: metres from the enemy hit
        float chainDamageShare = 0;  // Chain: of the hit's damage, dealt to each enemy jumped to
        float knockbackDistance = 0;  // Knockback: metres along the road, away from the castle
        float stunDuration = 0;
        void Reflect(Engine::Reflector& r);
    };
    // Even the strongest stacks leave this much of the speed: only a freeze stops an enemy.
    static constexpr float kMaxSlow = 0.8f;

    Kind kind = Kind::None;
    std::vector<Level> levels;  // per weapon level, from the first

    // The strengths at a weapon level (counted from 0): the last authored one past the list's end,
    // none (all 0) without a list.
    Level At(int levelIndex) const;
    void Reflect(Engine::Reflector& r);
};

}  // namespace Client::Playerr::Skills

template <>
struct Engine::EnumNames<Client::Playerr::Skills::ElementEffect::Kind> {
    static constexpr std::array<EnumEntry, 5> entries{
        {{"None", 0}, {"Chill", 1}, {"Burn", 2}, {"Chain", 3}, {"Knockback", 4}}};
};
