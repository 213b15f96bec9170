/*
 * Fills in the error message for a failed level load and handles its single button. Show sets the
 * texts and remembers whether there is a level to return to; OnClick later uses that flag to
 * choose between reloading and quitting. Clicks arrive through the shared event found in OnCreate
 * and are heard only while the component is active.
 */
#include "game/flow/LoadErrorScreen.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/services/ILevelLoader.h"
#include "game/services/WrapText.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr std::size_t kLineLength = 44;  // characters that fit the message box at its font size
}  // namespace

void LoadErrorScreen::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("LoadErrorScreen(notFound=SharedObject)");
}

void LoadErrorScreen::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &LoadErrorScreen::OnClick), 100);
}

void LoadErrorScreen::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &LoadErrorScreen::OnClick), 100);
}

void LoadErrorScreen::SetText(const char* path, const std::string& text) {
    auto* o = sceneObject()->Find(path);
    // A missing object or text component leaves that line as it is, so an incomplete template
    // still shows the rest of the message.
    if (auto* t = o ? o->GetComponent<Engine::Text>() : nullptr) t->text(text);
}

void LoadErrorScreen::Show(int levelNumber, const std::string& file, const std::string& reason, bool canGoBack) {
    // Kept for the click, so that what the button does matches the label chosen for it below.
    _canGoBack = canGoBack;
    SetText("Title", "Level " + std::to_string(levelNumber + 1) + " cannot be loaded");
    // Content errors name their file first; it is shown once, on its own line.
    const std::string prefix = file + ": ";
    // A reason of "scenes/a.scene.json: bad field" for that same file becomes "bad field"; one
    // that starts differently is shown whole. The search from position 0 matches only at the
    // start.
    const std::string why = reason.rfind(prefix, 0) == 0 ? reason.substr(prefix.size()) : reason;
    SetText("Message", WrapText("File: " + file + "\n" + why, kLineLength));
    SetText("BackButton/Label", canGoBack ? "Back to the lobby" : "Quit");
}

void LoadErrorScreen::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name != "error.back") return;
    if (!_canGoBack) {
        Engine::World::Current().Quit();
        return;
    }
    // LevelLoadSystem puts its number back after a failed load, so this Reload asks for the level
    // that was on before, not for the one that failed.
    if (auto* loader = SharedLink::GetLink<LevelLoopSystem::ILevelLoader>()) loader->Reload();
}

}  // namespace Client::Game
