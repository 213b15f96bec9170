#pragma once
// Runtime state of one element: its upgrade level, bound to its configuration.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Object.h"
#include "game/progression/SkillConfig.h"

namespace Client::Playerr::Skills {

// An Object so that a damage source can be compared by identity and found by type.
class SkillModel : public Engine::Object {
public:
    SkillModel() = default;

    // Binds the configuration; the model takes the asset's name ("ice") as its own name().
    void Init(SkillConfig* config);

    int levelIndex() const { return _levelIndex; }
    int levelNumber() const { return _levelIndex + 1; }
    void Upgrade();
    bool isMaxLevel() const;
    int GetUpgradeCost() const;
    // The weapon for the current level; empty when a stored level lies beyond the asset's list.
    Engine::TemplateRef currentPlayerWeaponTemplate() const;
    const std::string& sprite() const { return _config->sprite; }
    SkillConfig::Tag tag() const { return _config->tag; }
    SkillConfig* config() const { return _config; }

    // Ranks past the last weapon level (see SkillConfig::maxRank); stored by the player model under a
    // key of their own, so a save from before ranks reads back unchanged.
    int rank() const { return _rank; }
    void rank(int value) { _rank = value; }
    // A rank is offered once the weapon levels are all bought, up to the asset's maxRank.
    bool canBuyRank() const;
    void BuyRank();
    // Saturates like GetUpgradeCost.
    int GetRankCost() const;
    // What the ranks make of the top weapon: odd ranks add damage, even ranks rate of fire.
    static float DamageScaleOf(int rank);
    static float RateScaleOf(int rank);
    float damageScale() const { return DamageScaleOf(_rank); }
    float rateScale() const { return RateScaleOf(_rank); }
    // Brings a stored rank into 0 .. maxRank. True when it had to change.
    bool ClampRank();

    static constexpr float kDamagePerRank = 0.06f;
    static constexpr float kRatePerRank = 0.04f;

    // Only "_levelIndex" is saved; the configuration is bound again after loading.
    void Reflect(Engine::Reflector& r);

    // Brings a level read back from storage into 0 .. maxLevel-1 of the bound configuration (a
    // lowered maxLevel would otherwise leave no weapon to arm). True when it had to change.
    bool ClampLevelIndex();

private:
    int _levelIndex = 0;
    int _rank = 0;
    SkillConfig* _config = nullptr;
};

}  // namespace Client::Playerr::Skills
