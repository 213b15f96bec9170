/*
 * Keeps an element's two counters, weapon level and rank, and derives the prices, the current
 * weapon and the damage and rate scales from them. Init must run before anything that reads the
 * configuration, because _config starts null and is not checked. Ranks can be bought only at the
 * last weapon level. Both counters may come from storage, so each has a clamp that reports whether
 * it changed the value.
 */
#include "game/progression/SkillModel.h"

#include <algorithm>

#include "engine/core/Saturating.h"

namespace Client::Playerr::Skills {

void SkillModel::Upgrade() {
    if (!isMaxLevel()) ++_levelIndex;
}

// Written without `_levelIndex + 1`: a stored level may be any int until it is clamped.
bool SkillModel::isMaxLevel() const { return _levelIndex >= _config->maxLevel - 1; }

// Saturates: a price past the int range must stay out of reach, not wrap to a small or negative one.
int SkillModel::GetUpgradeCost() const {
    return Engine::SaturatingAdd(_config->costStart, Engine::SaturatingMul(_config->costStep, _levelIndex));
}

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
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    int clamped = std::clamp(_levelIndex, 0, std::max(_config->maxLevel - 1, 0));
    bool changed = clamped != _levelIndex;
    _levelIndex = clamped;
    return changed;
}

bool SkillModel::canBuyRank() const { return isMaxLevel() && _rank < _config->maxRank; }

void SkillModel::BuyRank() {
    if (canBuyRank()) ++_rank;
}

int SkillModel::GetRankCost() const {
    return Engine::SaturatingAdd(_config->rankCostStart, Engine::SaturatingMul(_config->rankCostStep, _rank));
}

// Integer division picks the odd ranks here: rank 3 gives (3 + 1) / 2 = 2 steps, so 1.12, while
// RateScaleOf gets 3 / 2 = 1 step, so 1.04.
float SkillModel::DamageScaleOf(int rank) { return 1.0f + kDamagePerRank * static_cast<float>((std::max(rank, 0) + 1) / 2); }

float SkillModel::RateScaleOf(int rank) { return 1.0f + kRatePerRank * static_cast<float>(std::max(rank, 0) / 2); }

bool SkillModel::ClampRank() {
    int clamped = std::clamp(_rank, 0, _config->maxRank);
    bool changed = clamped != _rank;
    _rank = clamped;
    return changed;
}

}  // namespace Client::Playerr::Skills
