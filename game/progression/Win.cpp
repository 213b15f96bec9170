/*
 * Runs the victory from activation to the next level. OnCreate collects the links from a
 * SharedObject; if there is none they stay null, and the later methods check each link before
 * using it. OnActivate fills the screen, adds the experience, starts the coin flight and begins
 * listening for clicks, which OnDeactivate ends. A click on "win.next" then loads the next level
 * after a delay.
 */
#include "game/progression/Win.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/services/Difficulty.h"
#include "game/services/GameSounds.h"
#include "game/progression/CastleUpgrades.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;
}  // namespace

void Win::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("Win needs a SharedObject on its object or above: " + sceneObject()->path());
        return;
    }
    _playerModel.reset(injector->GetExternalLink<Client::Playerr::PlayerModel>());
    _winScreen.reset(injector->GetExternalLink<WinScreen>());
    _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    // The reference tracks an Engine::Object, so the interface is cast across here and back again
    // in levelLoader; a null pointer passes through both casts as null.
    _levelLoader.reset(dynamic_cast<Engine::Object*>(injector->GetExternalLink<Client::LevelLoopSystem::ILevelLoader>()));
    _coinPartilces.reset(injector->GetExternalLink<Client::Ui::CoinPartilces>());
}

Client::LevelLoopSystem::ILevelLoader* Win::levelLoader() const {
    return dynamic_cast<Client::LevelLoopSystem::ILevelLoader*>(_levelLoader.get());
}

void Win::OnActivate() {
    WinScreen* screen = _winScreen.get();
    Client::Playerr::PlayerModel* model = _playerModel.get();
    if (screen) screen->sceneObject()->SetActive(true);
    GameSounds::Stinger(GameSounds::kMusicVictory);

    if (screen && model) {
        // Tested before the experience is added, so the win that opens the last element still
        // shows its progress bar.
        if (model->isAllSkillsOpen()) {
            screen->SetState(1);
        } else {
            screen->SetState(0);
            // Both ends are read before this win's experience is added.
            float from = model->GetExperienceForOpenNextElementNormalized(0);
            float to = model->GetExperienceForOpenNextElementNormalized(1);
            screen->PlayProgressBar(from, to);
            // Also read before the experience is added: if this win opens the element, the model's
            // next one would already be a different element.
            if (auto* next = model->GetNextOpenSkill()) {
                screen->SetElementSprite(next->sprite());
                screen->SetElementName(next->name());
            }
            bool opened = false;
            model->AddSkillsExperience(opened);
            // The element just opened is now the last open one, so GetLastOpenSkill names it.
            if (opened)
                if (auto* last = model->GetLastOpenSkill())
                    Engine::Log::Info("Win.OnEnable(open player-element-" + last->name() + ")");
        }
    }
    // The difficulty sets the reward; the castle's coin pickup adds its share on top.
    const int reward = CastleUpgrades::ScaledCoins(Difficulty::Coins(kReward));
    if (screen) screen->SetRewardText(std::to_string(reward));

    // The wallet is paid by the coin flight as the images arrive, not here.
    if (auto* coins = _coinPartilces.get())
        coins->Play(Client::Ui::CoinPartilces::Space::CameraCanvas, screen ? screen->GetRewardPoint() : Engine::Vec3{},
                    reward, kRewardCoinImages, 0);

    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &Win::OnClick), kHandlerOrder);
}

void Win::OnDeactivate() {
    // The handler is rebuilt from the same object, method and order that Add was given, as no copy
    // of it is kept.
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &Win::OnClick), kHandlerOrder);
}

void Win::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name != "win.next") return;
    // Hidden at once so that the button cannot be pressed again during the delay and queue a
    // second load.
    if (WinScreen* screen = _winScreen.get())
        if (auto* button = screen->nextButton()) button->SetActive(false);
    Invoke([this] { LoadNextLevel(); }, kNextLevelDelay);
}

void Win::LoadNextLevel() {
    // The loader is looked up only now, as it may have gone during the delay.
    if (auto* loader = levelLoader()) loader->LoadNext();
}

}  // namespace Client::Game
