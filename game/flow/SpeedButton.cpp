#include "game/flow/SpeedButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SharedObject.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;
}  // namespace

void SpeedButton::Choose(float scale) {
    _chosenScale = scale;
    if (!Engine::World::HasCurrent()) return;
    auto& world = Engine::World::Current();
    // A time scale of 0 is the pause: it stays until the pause ends, which resumes at the choice.
    if (world.timeScale() > 0) world.timeScale(scale);
}

void SpeedButton::Toggle() { Choose(_chosenScale == 1 ? kFast : 1); }

void SpeedButton::Reset() { Choose(1); }

void SpeedButton::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("SpeedButton(notFound=SharedObject)");
}

void SpeedButton::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &SpeedButton::OnClick), kHandlerOrder);
    ShowLabel();
}

void SpeedButton::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &SpeedButton::OnClick), kHandlerOrder);
    // The battle screen goes when the battle ends: results, the lobby and the next battle run at 1x.
    Reset();
}

void SpeedButton::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name != kClick) return;
    Toggle();
    ShowLabel();
}

void SpeedButton::ShowLabel() {
    if (auto* label = _label.get()) label->text(_chosenScale == 1 ? "1x" : "2x");
}

}  // namespace Client::Game
