/*
 * Shows the lobby and, on leaving it, decides how the weapon slots are filled. With more open
 * elements than slots it hands over to the roulette; otherwise it arms all of them and starts the
 * run state itself. OnActivate readies the state for another pass, and ToNextState acts once per
 * activation. The links are fetched in OnCreate and may be null without a SharedObject.
 */
#include "game/flow/Lobby.h"

#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "framework/SharedObject.h"
#include "game/services/GameSounds.h"
#include "game/flow/NamedScreen.h"
#include "game/player/Player.h"
#include "game/progression/PinnedElement.h"
#include "game/flow/SkillsRoulette.h"
#include "game/progression/SkillsRouletteScreen.h"

namespace Client::Game {

namespace {
constexpr int kCarried = 3;  // weapon slots of the choice widget
}  // namespace

void Lobby::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_skillsRoulette", _skillsRoulette);
    Engine::Field(r, "_runState", _runState);
}

// Only the run state is required; a missing roulette is covered by the fallback in ToNextState.
std::string Lobby::ValidateContent() const { return _runState ? std::string() : std::string("a _runState object"); }

void Lobby::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("Lobby(notFound=SharedObject)");
        return;
    }
    _sharedData = injector->GetExternalLink<SharedData>();
    _playerModel = injector->GetExternalLink<Playerr::PlayerModel>();
    _player = injector->GetExternalLink<Playerr::Player>();
    _lobbyScreen = NamedScreen(*injector, "lobby-screen", "Lobby");
}

void Lobby::OnActivate() {
    ShowScreen(_lobbyScreen, true);
    // Cleared on each activation, or a lobby entered again could not be left.
    _complete = false;
    GameSounds::Music(GameSounds::kMusicLobby);
}

void Lobby::OnDeactivate() { ShowScreen(_lobbyScreen, false); }

void Lobby::ToNextState() {
    // A second call, such as from a double click, would otherwise arm the elements and start the
    // run twice.
    if (_complete) return;
    _complete = true;
    // Turned off before the next state goes on, so the two are not active together.
    sceneObject()->SetActive(false);
    int open = _playerModel ? _playerModel->openSkillsCount() : 0;
    if (open > kCarried) {
        if (_skillsRoulette) {
            _skillsRoulette->SetActive(true);
            // Returns without starting the run, as the roulette state is now the active one.
            return;
        }
        // Without the roulette the level still gets three elements, drawn as the roulette would
        // draw them and armed in its slot order; but the scene is missing a part, so say so.
        Engine::Log::Error("Lobby.ToNextState(notFound=_skillsRoulette): armed three of " + std::to_string(open) +
                           " open elements without the roulette");
        auto order = SkillsRouletteScreen::ShuffledOrder(open);
        // The pinned element has to be in the order before SettledOn draws from it. The model
        // cannot be null here, since a missing one counts as 0 open elements.
        PinnedElement::IncludeIn(order, PinnedElement::IndexAmongOpen(*_playerModel));
        auto drawn = SkillsRouletteScreen::SettledOn(order);
        SkillsRoulette::Arm(drawn, *_playerModel, _player.get(), _sharedData.get());
    } else {
        // With three or fewer there is nothing to choose: two open elements are armed as indices 0
        // and 1. Without a player model nothing is armed, but the run still starts.
        std::vector<int> all;
        for (int i = 0; i < open; ++i) all.push_back(i);
        if (_playerModel) SkillsRoulette::Arm(all, *_playerModel, _player.get(), _sharedData.get());
    }
    if (_runState) _runState->SetActive(true);
}

}  // namespace Client::Game
