#pragma once
// The victory state: shows the victory screen, grants one element experience point, runs the
// progress bar toward the next element, flies the coin reward to the counter, and on "win.next"
// loads the next level a second later.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ClickEvent.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/services/ILevelLoader.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/WinScreen.h"

namespace Client::Game {

class Win : public Engine::Component {
public:
    static constexpr int kReward = 100;
    static constexpr int kRewardCoinImages = 8;
    static constexpr float kNextLevelDelay = 1.0f;

    // Never stops the dispatch; names other than "win.next" are ignored.
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void LoadNextLevel();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Client::LevelLoopSystem::ILevelLoader* levelLoader() const;

    Engine::Ref<Client::Playerr::PlayerModel> _playerModel;
    Engine::Ref<WinScreen> _winScreen;
    Engine::Ref<Client::Ui::CoinPartilces> _coinPartilces;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    // The loader is an interface; its object tells whether it is still there.
    Engine::Ref<Engine::Object> _levelLoader;
};

}  // namespace Client::Game
