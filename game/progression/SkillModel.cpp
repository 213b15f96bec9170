/*
 * Holds an element's zero-based upgrade level and works out its price, weapon and maximum from the
 * bound configuration, so Init must come before the methods that read _config.
 */
#include "game/progression/SkillModel.h"

#include <algorithm>

namespace Client::Playerr::Skills {

void SkillModel::Upgrade() {
    if (_levelIndex + 1 < _config->maxLevel) ++_levelIndex;
}

bool SkillModel::isMaxLevel() const { return _levelIndex + 1 >= _config->maxLevel; }

// With the default costStart and costStep of 10, index 0 costs 10 and index 1 costs 20.
int SkillModel::GetUpgradeCost() const { return _config->costStart + _config->costStep * _levelIndex; }

Engine::TemplateRef SkillModel::currentPlayerWeaponTemplate() const {
    const auto& list = _config->playerWeaponTemplates;
    if (_levelIndex < 0 || static_cast<std::size_t>(_levelIndex) >= list.size()) return {};
    return list[static_cast<std::size_t>(_levelIndex)];
}

void SkillModel::Init(SkillConfig* config) {
    _config = config;
    name(config->name());
}

void SkillModel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_levelIndex", _levelIndex); }

bool SkillModel::ClampLevelIndex() {
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs low <= high.
    int clamped = std::clamp(_levelIndex, 0, std::max(_config->maxLevel - 1, 0));
    bool changed = clamped != _levelIndex;
    _levelIndex = clamped;
    return changed;
}

}  // namespace Client::Playerr::Skills
