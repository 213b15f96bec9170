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

    // Only "_levelIndex" is saved; the configuration is bound again after loading.
    void Reflect(Engine::Reflector& r);

    // Brings a level read back from storage into 0 .. maxLevel-1 of the bound configuration (a
    // lowered maxLevel would otherwise leave no weapon to arm). True when it had to change.
    bool ClampLevelIndex();

private:
    int _levelIndex = 0;
    SkillConfig* _config = nullptr;
};

}  // namespace Client::Playerr::Skills
