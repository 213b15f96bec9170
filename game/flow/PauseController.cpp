/*
 * Freezes and releases game time around a battle. Clicks, Escape and focus loss all end in the
 * same few methods, and `_paused` records whether this controller is holding the time scale at 0:
 * Pause and ShowCard refuse while it is set, and Resume restores the speed only when it is.
 * Restarting and quitting both resume first and then ask the loader for a reload; the static
 * `_restartPending` carries a restart over to OnFirstFrame in the reloaded scene.
 */
#include "game/flow/PauseController.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/flow/FindInScene.h"
#include "game/services/IGameLevel.h"
#include "game/services/ILevelLoader.h"
#include "game/flow/Lobby.h"
#include "game/flow/ProgressSave.h"
#include "game/flow/Run.h"
#include "game/flow/SpeedButton.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;

void ReloadLevel() {
    if (auto* loader = SharedLink::GetLink<LevelLoopSystem::ILevelLoader>()) loader->Reload();
}
}  // namespace

void PauseController::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_pauseScreen", _pauseScreen);
    Engine::Field(r, "_settingsScreen", _settingsScreen);
}

void PauseController::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("PauseController(notFound=SharedObject)");
    _run.reset(FindInScene<Run>());
    _lobby.reset(FindInScene<Lobby>());
}

void PauseController::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &PauseController::OnClick), kHandlerOrder);
}

void PauseController::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &PauseController::OnClick), kHandlerOrder);
    // A scene that goes while paused must not leave the next one frozen.
    if (_paused) Engine::World::Current().timeScale(1);
    _paused = false;
}

void PauseController::OnFirstFrame() {
    // The flag is cleared before the battle is started, so one restart is used up by one scene and
    // later loads stay in the lobby.
    if (!_restartPending) return;
    _restartPending = false;
    if (auto* lobby = dynamic_cast<Lobby*>(_lobby.get())) lobby->ToNextState();
}

// Run switches its own object off when it hands over to a result, so neither Pause nor ShowCard
// can act on a result screen.
bool PauseController::BattleRunning() const {
    auto* run = _run.get();
    return run && run->sceneObject()->activeInHierarchy();
}

bool PauseController::SettingsOpen() const { return _settingsScreen && _settingsScreen->activeSelf(); }

void PauseController::Show(const Engine::Ref<Engine::SceneObject>& screen, bool visible) {
    if (auto* s = screen.get()) s->SetActive(visible);
}

void PauseController::Pause() {
    if (_paused || !BattleRunning()) return;
    _paused = true;
    Engine::World::Current().timeScale(0);
    Show(_pauseScreen, true);
}

bool PauseController::ShowCard(Engine::SceneObject* card) {
    // All refusals come before any change, so a false result leaves time, screens and the current
    // card as they were.
    if (!card || _paused || !BattleRunning()) return false;
    _paused = true;
    Engine::World::Current().timeScale(0);
    _card.reset(card);
    card->SetActive(true);
    return true;
}

void PauseController::Resume() {
    // Hiding comes before the `_paused` test because settings can also be opened from the lobby,
    // where nothing is paused.
    Show(_settingsScreen, false);
    Show(_pauseScreen, false);
    Show(_card, false);
    _card.reset();
    if (!_paused) return;
    _paused = false;
    // Returns to the speed the player chose rather than to 1: if chosenScale() gives 2, the battle
    // goes on at 2.
    Engine::World::Current().timeScale(SpeedButton::chosenScale());
}

void PauseController::OpenSettings() { Show(_settingsScreen, true); }
void PauseController::CloseSettings() { Show(_settingsScreen, false); }

void PauseController::RestartLevel() {
    // Resuming first clears `_paused`, so OnDeactivate finds nothing to undo and the chosen speed
    // is kept through the reload.
    Resume();
    _restartPending = true;
    ReloadLevel();
}

void PauseController::QuitToLobby() {
    Resume();
    ReloadLevel();
}

void PauseController::OnUpdate() {
    auto& input = Engine::Input::Get();
    if (Engine::Platform::kCanQuit && input.keyPressedThisFrame("Q") && (input.keyHeld("LeftControl") || input.keyHeld("RightControl"))) {
        auto* level = SharedLink::GetLink<LevelLoopSystem::IGameLevel>();
        // Without a level object the number is left out, and the stored one stays untouched.
        ProgressSave::Save(level ? std::optional<int>(level->reached()) : std::nullopt);
        Engine::World::Current().Quit();
        return;
    }
    if (!input.keyPressedThisFrame("Escape")) return;
    // Escape undoes one layer at a time: with settings open over the pause screen, the first press
    // closes settings and the second resumes. An open card also counts as paused, so Escape
    // dismisses it.
    if (SettingsOpen())
        CloseSettings();
    else if (_paused)
        Resume();
    else if (BattleRunning())
        Pause();
    else if (_lobby && _lobby->sceneObject()->activeInHierarchy())
        OpenSettings();
}

void PauseController::OnFocus(bool hasFocus) {
    // Regaining focus does not resume; the player has to do that.
    if (!hasFocus) Pause();
}

void PauseController::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    const std::string& n = click.name;
    // The click event is shared with other listeners such as SettingsScreen, so names not listed
    // here are simply ignored.
    if (n == "pause.open") Pause();
    else if (n == "pause.resume") Resume();
    else if (n == "pause.settings" || n == "lobby.settings") OpenSettings();
    else if (n == "pause.restart") RestartLevel();
    else if (n == "pause.quit") QuitToLobby();
    else if (n == "settings.close") CloseSettings();
    else if (n == "card.close") Resume();
}

}  // namespace Client::Game
