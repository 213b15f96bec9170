/*
 * Keeps an allow list of damage sources, compared by address and not owned. No list or an empty
 * one lets everything through; after AddSource(A), damage from A counts while B or a null source
 * is ignored. Bind forgets earlier sources and finds the enemy that AddSource shows icons on, so
 * it comes first.
 */
#include "game/battlefield/BlockDamageSourceAbility.h"

#include <algorithm>

#include "framework/IInjector.h"
#include "game/battlefield/Enemy.h"
#include "game/progression/SkillModel.h"

namespace Client::EnemyBehaviours {

void BlockDamageSourceAbility::Bind(IInjector& injector) {
    _list.reset();
    _enemy.reset(injector.GetInternalLink<Game::Enemy>());
}

void BlockDamageSourceAbility::AddSource(Engine::Object* source) {
    if (!_list) _list = std::make_unique<std::vector<Engine::Object*>>();
    _list->push_back(source);
    auto* skill = dynamic_cast<Playerr::Skills::SkillModel*>(source);
    if (auto* enemy = _enemy.get(); enemy && skill) enemy->CharactersIconsList_AddIcon(skill->sprite(), skill->name());
}

bool BlockDamageSourceAbility::NeedIgnoreDamage(const Engine::Object* source) const {
    if (!_list || _list->empty()) return false;
    return std::find(_list->begin(), _list->end(), source) == _list->end();
}

const std::vector<Engine::Object*>& BlockDamageSourceAbility::list() const {
    static const std::vector<Engine::Object*> none;
    return _list ? *_list : none;
}

}  // namespace Client::EnemyBehaviours
