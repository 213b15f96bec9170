#pragma once
// One element (a page of the spell book): its kind, icon, weapon per upgrade level, prices and opening.
#include <array>
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "game/progression/ElementEffect.h"

namespace Client::Playerr::Skills {

class SkillConfig : public Engine::Asset {
public:
    enum class Tag { None = 0, Ice = 1, Fire = 2 };

    // Upper bounds of the authored numbers. A price of more than the wallet can hold could never be
    // paid; the level count stops far above any real weapon list; one experience point is earned
    // per victory and the level number stops at a million, so a higher threshold is never reached.
    static constexpr int kMaxCost = 1000000000;
    static constexpr int kMaxMaxLevel = 100;
    static constexpr int kMaxExperienceForOpen = 1000000;
    static constexpr int kMaxMaxRank = 1000;

    Tag tag = Tag::None;
    std::string sprite;
    std::vector<Engine::TemplateRef> playerWeaponTemplates;
    int costStart = 10;
    int costStep = 10;
    int maxLevel = 3;
    int experienceForOpen = 3;
    std::string saveKey;
    ElementEffect effect;  // what its hits do besides damage; none when not authored
    // Ranks bought past the last weapon level: each makes the top weapon stronger (odd ranks its
    // damage, even ranks its rate). 0 ranks keeps the element at its last level.
    int maxRank = 0;
    int rankCostStart = 60;
    int rankCostStep = 10;
    // Coins that open this element before play does (it must be the next to open); 0: only play opens it.
    int openCost = 0;

    // Rejects an asset whose template list cannot serve every level it allows, numbers outside the
    // bounds above, and a saveKey that the game itself stores under.
    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Client::Playerr::Skills

template <>
struct Engine::EnumNames<Client::Playerr::Skills::SkillConfig::Tag> {
    static constexpr std::array<EnumEntry, 3> entries{{{"None", 0}, {"Ice", 1}, {"Fire", 2}}};
};
