/*
 * Works as one state of a chain: activating its object starts the spin, and the start click ends
 * it. OnCreate resolves the collaborators through the SharedObject above it, and OnActivate runs
 * the icon animation as a routine on the screen. The drawn indices come back through a callback,
 * which passes them to Arm and only then reveals the start button.
 */
#include "game/flow/SkillsRoulette.h"

#include "engine/core/Log.h"
#include "framework/SharedObject.h"
#include "game/player/Player.h"
#include "game/progression/PinnedElement.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;
constexpr const char* kStartButton = "StartButton";
}  // namespace

void SkillsRoulette::Reflect(Engine::Reflector& r) { Engine::Field(r, "_nextState", _nextState); }

std::string SkillsRoulette::ValidateContent() const { return _nextState ? std::string() : std::string("a _nextState object"); }

void SkillsRoulette::OnCreate() {
    // Without a SharedObject the links stay empty and _clickEvent null; the methods below test for
    // that, so activation then neither spins nor subscribes.
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("SkillsRoulette(notFound=SharedObject)");
        return;
    }
    _skillsRouletteScreen.reset(injector->GetExternalLink<SkillsRouletteScreen>());
    _playerModel.reset(injector->GetExternalLink<Playerr::PlayerModel>());
    _player.reset(injector->GetExternalLink<Playerr::Player>());
    _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    _sharedData.reset(injector->GetExternalLink<SharedData>());
    if (!_skillsRouletteScreen) Engine::Log::Error("SkillsRoulette(notFoundLink=SkillsRouletteScreen)");
}

void SkillsRoulette::ShowStartButton(bool visible) {
    if (auto* screen = _skillsRouletteScreen.get())
        if (Engine::SceneObject* button = screen->FindElement(kStartButton)) button->SetActive(visible);
}

void SkillsRoulette::OnActivate() {
    auto* screen = _skillsRouletteScreen.get();
    if (screen) screen->sceneObject()->SetActive(true);
    // An earlier visit ended with the button visible, so it is hidden again before the new spin.
    ShowStartButton(false);
    // The completion callback dereferences _playerModel without a check, so no spin starts unless
    // the model is there.
    if (screen && _playerModel) {
        screen->StartRoutine(screen->RouletteIconsAnimation(
            _playerModel->OpenSkillsToSpriteList(), screen->rouletteSpeedCurve(),
            [this](std::vector<int> result) { OnRouletteAnimationComplete(std::move(result)); },
            PinnedElement::IndexAmongOpen(*_playerModel)));
    }
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &SkillsRoulette::OnClick), kHandlerOrder);
}

void SkillsRoulette::OnDeactivate() {
    if (auto* screen = _skillsRouletteScreen.get()) screen->sceneObject()->SetActive(false);
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &SkillsRoulette::OnClick), kHandlerOrder);
}

// Appends without clearing, so a second call adds to what the first armed. A drawn list of {4, 0,
// 2} adds skills 4, 0 and 2 in that order to both destinations; a null player or sharedData skips
// just its own half.
void SkillsRoulette::Arm(const std::vector<int>& drawn, Playerr::PlayerModel& model, Playerr::Player* player,
                         SharedData* sharedData) {
    for (int index : drawn) {
        Playerr::Skills::SkillModel* skill = model.GetSkill(index);
        if (player) player->weaponContainer().AddWeapon(skill);
        if (sharedData) sharedData->playerRuntimeSkills.push_back(skill);
    }
}

void SkillsRoulette::OnRouletteAnimationComplete(std::vector<int> result) {
    // Cleared first so that the names come from this spin alone.
    _lastDraw.clear();
    for (int index : result) _lastDraw.push_back(_playerModel->GetSkill(index)->name());
    Arm(result, *_playerModel, _player.get(), _sharedData.get());
    // Comes after Arm, so the weapons are in place before the player can move on.
    ShowStartButton(true);
}

void SkillsRoulette::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name != "skills-roulette-screen.start") return;
    // This state is switched off before the next one is switched on, which keeps the two from
    // being started side by side.
    sceneObject()->SetActive(false);
    if (auto* next = _nextState.get()) next->SetActive(true);
}

}  // namespace Client::Game
