/*
 * Drives the steps from a single saved count, which doubles as the index of the current step. Each
 * update rereads it, waits until the step is Ready, resets the counters through Begin, polls Did,
 * and saves the count plus one on success. Because nothing caches the count, the static Skip and
 * Replay need no instance: a running tutorial picks up their write at its next update. Show is
 * where the button and panel are switched, and it also records what shownStep reports.
 */
#include "game/flow/Tutorial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Camera.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "framework/TouchInput.h"
#include "game/battlefield/Castle.h"
#include "game/flow/FindInScene.h"
#include "game/flow/Run.h"
#include "game/services/SaveKeys.h"
#include "game/player/Player.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;

// Null while no player is linked, so callers test the result before use.
Playerr::WeaponContainer* Weapons() {
    auto* player = SharedLink::GetLink<Playerr::Player>();
    return player ? &player->weaponContainer() : nullptr;
}

void SaveSteps(int steps) {
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt(SaveKeys::kTutorial, steps);
    store.Flush();
}
}  // namespace

const char* Tutorial::StepName(Step step) {
    switch (step) {
        case Turn: return "turn";
        case Fire: return "fire";
        case Door: return "door";
        case Switch: return "switch";
        default: return "";
    }
}

const char* Tutorial::StepText(Step step) {
    switch (step) {
        case Turn: return "DRAG TO TURN THE VIEW";
        case Fire: return "HOLD TO FIRE";
        case Door: return "THE DOOR IS HIT: LOOK DOWN";
        case Switch: return "TAP AN ELEMENT TO SWITCH";
        default: return "";
    }
}

int Tutorial::StepsDone() {
    // A damaged or foreign value reads as finished: a tutorial shown by mistake costs more than one missed.
    const int steps = Engine::KeyValueStore::Current().GetInt(SaveKeys::kTutorial, 0);
    // There are four steps: a stored -1 or 9 becomes 4 (finished), 2 stays 2, and a missing key
    // gives 0, the first step.
    return steps < 0 ? kSteps : std::min(steps, static_cast<int>(kSteps));
}

void Tutorial::Skip() { SaveSteps(kSteps); }

void Tutorial::Replay() {
    auto& store = Engine::KeyValueStore::Current();
    // Deleting the key is enough, since StepsDone reads a missing one as 0.
    store.DeleteKey(SaveKeys::kTutorial);
    store.Flush();
}

const char* Tutorial::shownStep() const {
    // _begun keeps its value while the panel is hidden, so _shown has to be tested too; the range
    // check keeps the initial -1 out of the cast.
    return _shown && _begun >= 0 && _begun < kSteps ? StepName(static_cast<Step>(_begun)) : nullptr;
}

void Tutorial::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_skipButton", _skipButton);
    Engine::Field(r, "_panel", _panel);
    Engine::Field(r, "_label", _label);
    Engine::Field(r, "_replaces", _replaces);
}

void Tutorial::OnCreate() {
    _run.reset(FindInScene<Run>());
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("Tutorial(notFound=SharedObject)");
}

void Tutorial::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &Tutorial::OnClick), kHandlerOrder);
    // Starts hidden whatever state the scene objects were saved in; OnUpdate decides what appears.
    Show(false, false);
}

void Tutorial::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &Tutorial::OnClick), kHandlerOrder);
    Show(false, false);
}

void Tutorial::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name != kSkipClick) return;
    Skip();
    // Hides at once instead of waiting for the next update to read the saved count.
    Show(false, false);
}

bool Tutorial::BattleRunning() const {
    auto* run = _run.get();
    return run && run->sceneObject()->activeInHierarchy();
}

// Asked every frame, even after the step has begun, so the panel shows only while the condition
// holds.
bool Tutorial::Ready(Step step) const {
    switch (step) {
        case Door: {
            auto* castle = SharedLink::GetLink<Castle>();
            return castle && castle->blows() > 0;
        }
        case Switch: {
            auto* weapons = Weapons();
            // With a single weapon there is nothing to switch to; the saved count stays at 3 and
            // the step waits, if need be for a later battle.
            return weapons && weapons->count() >= 2;
        }
        default: return true;
    }
}

void Tutorial::Begin(Step step) {
    _begun = step;
    _dragged = 0;
    _held = 0;
    auto* weapons = Weapons();
    // Switch compares against this weapon, so tapping the one already in hand does not complete
    // the step.
    _startWeapon = weapons ? weapons->currentWeaponId() : -1;
    if (auto* label = _label.get()) label->text(StepText(step));
}

// Turn and Fire add to their counters here, so calling this more than once a frame would count the
// same input twice.
bool Tutorial::Did(Step step) {
    switch (step) {
        case Turn:
            // Magnitudes add up whatever the direction: 0.06 one way and 0.05 back make 0.11,
            // which passes the 0.1 limit.
            if (auto* touch = SharedLink::GetLink<Tamsel::TouchInput>()) _dragged += touch->percentSwipeDelta().magnitude();
            return _dragged > kTurnAmount;
        case Fire:
            // Releasing does not reset the total, so holds of 0.4 and 0.7 seconds together are
            // enough.
            if (Engine::Input::Get().pointerHeld()) _held += Engine::Time::deltaTime();
            return _held >= kFireSeconds;
        case Door: {
            const auto* camera = Engine::Camera::main();
            auto* castle = SharedLink::GetLink<Castle>();
            if (!camera || !castle) return false;
            // Where its attackers stand: a metre out from the door, at the height of their middle.
            const auto* door = castle->transform();
            const Engine::Vec3 v = camera->WorldToViewportPoint(door->position() + door->forward() * kDoorReach +
                                                               Engine::Vec3{0, kAttackerMiddle, 0});
            // A point behind the camera can still project into the 0 to 1 range, hence the test on
            // z.
            return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        }
        case Switch: {
            auto* weapons = Weapons();
            return weapons && weapons->currentWeaponId() != _startWeapon;
        }
        default: return false;
    }
}

void Tutorial::Show(bool skip, bool panel) {
    _shown = panel;
    // Show runs every frame, so SetActive is called only on a real change.
    if (auto* o = _skipButton.get(); o && o->activeSelf() != skip) o->SetActive(skip);
    if (auto* o = _panel.get(); o && o->activeSelf() != panel) o->SetActive(panel);
}

void Tutorial::OnUpdate() {
    const int done = StepsDone();
    if (!BattleRunning() || done >= kSteps) {
        Show(false, false);
        return;
    }
    // It teaches instead of the drag hint, which would say the first step twice.
    if (auto* hint = _replaces.get(); hint && hint->activeSelf()) hint->SetActive(false);
    // Under the pause menu the steps would read as its buttons: they wait for the game.
    if (Engine::Time::timeScale() <= 0) {
        // _begun and the counters are left alone, so after the pause the step continues where it
        // stopped.
        Show(false, false);
        return;
    }
    const auto step = static_cast<Step>(done);
    if (!Ready(step)) {
        // Skip stays available while the step waits for its moment.
        Show(true, false);
        return;
    }
    // Runs once per step; repeating it each frame would zero the counters before they could reach
    // their limits.
    if (_begun != step) Begin(step);
    if (Did(step)) {
        SaveSteps(done + 1);
        // The panel goes for this frame; the next update reads the new count and sets the new text
        // before showing it again.
        Show(true, false);
        return;
    }
    Show(true, true);
}

}  // namespace Client::Game
