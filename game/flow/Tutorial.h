#pragma once
// The first battles of a save teach the controls one step at a time: turn the view, hold to fire,
// look down at the door once it is struck (until the door is in view), switch weapons once a second element is open. Each step
// shows until the player has done it; the Skip button (on screen in every battle until the steps are
// done) ends them all. The steps done are saved (SaveKeys::kTutorial), so a finished or skipped
// tutorial never shows again until the settings screen clears the key. It never pauses the game.
// While it runs it stands in for the drag hint (`_replaces`), which it switches off.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Client::Game {

class Tutorial : public Engine::Component {
public:
    enum Step { Turn, Fire, Door, Switch, kSteps };
    static constexpr const char* kSkipClick = "tutorial.skip";
    static constexpr const char* kReplayClick = "tutorial.replay";
    // Drags adding up to this many lengths of the screen's shorter side turn the view.
    static constexpr float kTurnAmount = 0.1f;
    // Game seconds of holding the pointer down that count as firing.
    static constexpr float kFireSeconds = 1.0f;
    // The door is looked at once the middle of an attacker standing this far out from it is in view.
    static constexpr float kDoorReach = 1.0f;
    static constexpr float kAttackerMiddle = 0.9f;

    static const char* StepName(Step step);
    static const char* StepText(Step step);
    // The steps this save has done; kSteps once finished or skipped.
    static int StepsDone();
    static bool Done() { return StepsDone() >= kSteps; }
    static void Skip();
    // Clears the saved steps: the next battle teaches again.
    static void Replay();

    // The step on screen now, or null.
    const char* shownStep() const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    bool BattleRunning() const;
    // Whether the step's moment has come (a blow on the door, a second weapon).
    bool Ready(Step step) const;
    // Whether the player did the step this frame, counting from when it showed.
    bool Did(Step step);
    void Begin(Step step);
    void Show(bool skip, bool panel);

    Engine::Ref<Engine::SceneObject> _skipButton;
    Engine::Ref<Engine::SceneObject> _panel;
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::SceneObject> _replaces;
    Engine::Ref<Engine::Component> _run;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    int _begun = -1;  // the step whose counters run, -1 before the first
    bool _shown = false;
    float _dragged = 0;
    float _held = 0;
    int _startWeapon = -1;
};

}  // namespace Client::Game
