#include "game/battlefield/BattlefieldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/CastleHealthBarController.h"
#include "game/battlefield/FxService.h"
#include "game/battlefield/Health.h"

namespace Client {

void RegisterBattlefieldTypes() {
    auto& r = Engine::TypeRegistry::Instance();
    r.AddRecord<Game::Health>("Health");
    r.AddComponent<Game::Castle>("Castle");
    r.AddComponent<Game::CameraShake>("CameraShake");
    r.AddComponent<Game::CastleHealthBarController>("CastleHealthBarController");
    r.AddComponent<Game::FxService>("FxService");
}

}  // namespace Client
