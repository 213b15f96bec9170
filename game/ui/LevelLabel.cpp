/*
 * Writes the level number into a text label at each activation, reading it from the level service
 * that OnCreate takes from a SharedObject among its parents. Without a label or a service the text
 * stays as it is.
 */
#include "game/ui/LevelLabel.h"

#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/services/IGameLevel.h"

namespace Client::Ui {

using Client::LevelLoopSystem::IGameLevel;

void LevelLabel::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _gameLevel.reset(dynamic_cast<Engine::Object*>(injector->GetExternalLink<IGameLevel>()));
}

void LevelLabel::OnActivate() {
    // The reference is kept as a plain Object, so the interface is cast back at each use. A
    // current() of 4 shows as LEVEL 5.
    auto* level = dynamic_cast<IGameLevel*>(_gameLevel.get());
    if (auto* label = _label.get(); label && level) label->text("LEVEL " + std::to_string(level->current() + 1));
}

void LevelLabel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_label", _label); }

}  // namespace Client::Ui
