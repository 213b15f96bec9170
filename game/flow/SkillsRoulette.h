#pragma once
// The roulette state, entered from the lobby when more than three elements are open: spins the open
// elements' icons, arms the three it settles on (slot order), then shows the start button, whose
// click ("skills-roulette-screen.start") hands over to the next state.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/services/SharedData.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillsRouletteScreen.h"

namespace Client::Playerr {
class Player;
}

namespace Client::Game {

class SkillsRoulette : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

    // Arms the drawn elements, in order, as the roulette does: a weapon each and an entry in the
    // level's carried elements. Also the lobby's way when a scene has no roulette.
    static void Arm(const std::vector<int>& drawn, Playerr::PlayerModel& model, Playerr::Player* player,
                    SharedData* sharedData);

    // The names of the elements the last spin settled on; empty until one has.
    const std::vector<std::string>& lastDraw() const { return _lastDraw; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnRouletteAnimationComplete(std::vector<int> result);
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void ShowStartButton(bool visible);

    Engine::Ref<Engine::SceneObject> _nextState;
    Engine::Ref<Playerr::Player> _player;
    Engine::Ref<Playerr::PlayerModel> _playerModel;
    Engine::Ref<SkillsRouletteScreen> _skillsRouletteScreen;
    Engine::Ref<SharedData> _sharedData;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    std::vector<std::string> _lastDraw;
};

}  // namespace Client::Game
