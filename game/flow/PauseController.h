#pragma once
// Pauses the battle: the pause button, the Escape key and focus loss open the pause screen and stop
// game time (time scale 0); resume, settings, restart level and quit to lobby come from there.
// Escape also opens and closes the settings screen in the lobby. Ctrl+Q saves and quits anywhere
// (where the platform can quit: a web page cannot).
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"
#include "game/services/ICardHost.h"

namespace Client::Game {

class Run;
class Lobby;

class PauseController : public Engine::Component, public ICardHost {
public:
    void Reflect(Engine::Reflector& r) override;

    bool paused() const { return _paused; }
    void Pause();
    // Also hides a card shown by ShowCard.
    void Resume();
    // Stops the battle behind `card` (a first-time explanation) until it is tapped away ("card.close")
    // or Escape; false, and nothing shown, when no battle runs or the battle is already paused.
    bool ShowCard(Engine::SceneObject* card) override;
    void OpenSettings();
    void CloseSettings();
    // Loads the level again and goes straight into its battle.
    void RestartLevel();
    // Loads the level again, in its lobby.
    void QuitToLobby();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnFocus(bool hasFocus) override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    bool BattleRunning() const;
    bool SettingsOpen() const;
    void Show(const Engine::Ref<Engine::SceneObject>& screen, bool visible);

    Engine::Ref<Engine::SceneObject> _pauseScreen;
    Engine::Ref<Engine::SceneObject> _settingsScreen;
    Engine::Ref<Engine::SceneObject> _card;
    Engine::Ref<Engine::Component> _run;
    Engine::Ref<Engine::Component> _lobby;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    bool _paused = false;
    // Survives the reload of a restart: the new scene's controller starts its battle.
    static inline bool _restartPending = false;
};

}  // namespace Client::Game
