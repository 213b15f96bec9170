/*
 * Fills the process-wide type registry with the battlefield's classes, each under the name content
 * uses for it. Records are plain reflected data such as Health, components sit on scene objects,
 * and Biome is the one asset. The strings are separate from the C++ names, so a class can be
 * renamed freely while its string has to stay as content spells it.
 */
#include "game/battlefield/BattlefieldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/CharacterAnimEventRouter.h"
#include "game/battlefield/CrownEnemyModel.h"
#include "game/battlefield/DefaultEnemyModel.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/battlefield/HealthBar_InstanceCanvas.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/CastleHealthBarController.h"
#include "game/services/FxService.h"
#include "game/battlefield/StatusEffects.h"
#include "game/battlefield/ChainArc.h"
#include "game/battlefield/Health.h"
#include "game/battlefield/CastleUpgradeEffects.h"
#include "game/battlefield/Biome.h"
#include "game/battlefield/BossEnemy.h"
#include "game/battlefield/FlyerAiBehaviour.h"
#include "game/battlefield/HealAura.h"

namespace Client {

void RegisterBattlefieldTypes() {
    auto& r = Engine::TypeRegistry::Instance();
    r.AddRecord<Game::Health>("Health");
    r.AddComponent<Game::Castle>("Castle");
    r.AddComponent<Game::CameraShake>("CameraShake");
    r.AddComponent<Game::CastleHealthBarController>("CastleHealthBarController");
    r.AddComponent<Game::FxService>("FxService");
    r.AddRecord<Tamsel::Behaviour>("Behaviour");
    // Like Health, the AI behaviours go in as records: this one belongs to an Enemy and does not
    // stand on a scene object as a component.
    r.AddRecord<EnemyBehaviours::CastleAttackerAiBehaviour>("CastleAttackerAiBehaviour");
    r.AddComponent<Game::Enemy>("Enemy");
    r.AddComponent<Game::EnemyWavePoint>("EnemyWavePoint");
    r.AddComponent<Game::DefaultEnemyModel>("DefaultEnemyModel");
    r.AddComponent<Game::CrownEnemyModel>("CrownEnemyModel");
    r.AddComponent<Game::CharacterAnimEventRouter>("CharacterAnimEventRouter");
    // Makes the handler reachable by name as well. The compiler checks the member pointer but not
    // the string, so renaming the method must leave the string as content has it.
    r.AddMethod<Game::CharacterAnimEventRouter>("OnAnimAttack", &Game::CharacterAnimEventRouter::OnAnimAttack);
    r.AddComponent<Game::HealthBar_InstanceCanvas>("HealthBar_InstanceCanvas");
    r.AddComponent<Game::StatusEffects>("StatusEffects");
    r.AddComponent<Game::ChainArc>("ChainArc");
    r.AddComponent<Game::CastleUpgradeEffects>("CastleUpgradeEffects");
    r.AddAsset<Game::Biome>("Biome");
    r.AddRecord<EnemyBehaviours::FlyerAiBehaviour>("FlyerAiBehaviour");
    r.AddComponent<Game::HealAura>("HealAura");
    r.AddComponent<Game::BossEnemy>("BossEnemy");
}

}  // namespace Client
