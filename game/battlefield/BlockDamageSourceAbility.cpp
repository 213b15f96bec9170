#include "game/battlefield/BlockDamageSourceAbility.h"

#include <algorithm>

#include "framework/IInjector.h"
#include "game/battlefield/Enemy.h"
#include "game/progression/SkillModel.h"

namespace Client::EnemyBehaviours {

void BlockDamageSourceAbility::Bind(IInjector& injector) {
    _list.clear();
    _enemy.reset(injector.GetInternalLink<Game::Enemy>());
}

void BlockDamageSourceAbility::AddSource(Engine::Object* source) {
    _list.push_back(source);
    auto* skill = dynamic_cast<Playerr::Skills::SkillModel*>(source);
    if (auto* enemy = _enemy.get(); enemy && skill) enemy->CharactersIconsList_AddIcon(skill->sprite());
}

bool BlockDamageSourceAbility::NeedIgnoreDamage(const Engine::Object* source) const {
    if (_list.empty()) return false;
    return std::find(_list.begin(), _list.end(), source) == _list.end();
}

}  // namespace Client::EnemyBehaviours
