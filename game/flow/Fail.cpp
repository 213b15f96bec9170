/*
 * Looks up its screen, click event and level loader once, at creation, and does the visible work
 * on activation. The SharedObject is searched for through the parents, so this state can sit below
 * the object that holds it. If none is found, the click event and loader stay null and the click
 * code is skipped.
 */
#include "game/flow/Fail.h"

#include "engine/core/Log.h"
#include "framework/SharedObject.h"
#include "game/flow/GameSounds.h"
#include "game/flow/NamedScreen.h"

namespace Client::Game {

using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;

void Fail::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("Fail(notFound=SharedObject)");
        return;
    }
    _failScreen = NamedScreen(*injector, "fail-screen", "Fail");
    _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    _levelLoader = injector->GetExternalLink<LevelLoopSystem::ILevelLoader>();
}

void Fail::OnActivate() {
    ShowScreen(_failScreen, true);
    // The empty name stops the battle loop, so the defeat sound plays without music under it.
    GameSounds::Music("");
    GameSounds::Play(GameSounds::kDefeat);
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &Fail::OnClick), 100);
}

void Fail::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &Fail::OnClick), 100);
}

void Fail::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    // The event carries clicks of other names too, so the name is tested first.
    if (click.name == "fail.retry" && _levelLoader) _levelLoader->Reload();
}

}  // namespace Client::Game
