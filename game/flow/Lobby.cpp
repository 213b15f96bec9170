#include "game/flow/Lobby.h"

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "framework/SharedObject.h"
#include "game/flow/GameSounds.h"
#include "game/flow/NamedScreen.h"
#include "game/player/Player.h"

namespace Client::Game {

namespace {
constexpr int kCarried = 3;  // weapon slots of the choice widget
}  // namespace

void Lobby::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_skillsRoulette", _skillsRoulette);
    Engine::Field(r, "_runState", _runState);
}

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
    _complete = false;
    GameSounds::Music(GameSounds::kMusicLobby);
}

void Lobby::OnDeactivate() { ShowScreen(_lobbyScreen, false); }

void Lobby::ToNextState() {
    if (_complete) return;
    _complete = true;
    sceneObject()->SetActive(false);
    int open = _playerModel ? _playerModel->openSkillsCount() : 0;
    int first = 0;
    if (open > kCarried) {
        if (_skillsRoulette) {
            _skillsRoulette->SetActive(true);
            return;
        }
        // A scene without a roulette still fills only the weapon slots there are: the newest elements.
        first = open - kCarried;
    }
    for (int i = first; i < open; ++i) {
        Playerr::Skills::SkillModel* skill = _playerModel->GetSkill(i);
        if (_player) _player->weaponContainer().AddWeapon(skill);
        if (_sharedData) _sharedData->playerRuntimeSkills.push_back(skill);
    }
    if (_runState) _runState->SetActive(true);
}

}  // namespace Client::Game
