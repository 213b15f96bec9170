#pragma once
// The battle's speed control: a click ("battle.speed") switches game time between 1x and 2x. The
// pause still stops time and resumes at the chosen speed; the battle's end goes back to 1x.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Client::Game {

class SpeedButton : public Engine::Component {
public:
    static constexpr const char* kClick = "battle.speed";
    static constexpr float kFast = 2;

    // The time scale the battle runs at while not paused: 1 or 2.
    static float chosenScale() { return _chosenScale; }
    // Switches between 1x and 2x; a paused game stays paused and resumes at the new speed.
    static void Toggle();
    // Back to 1x (the battle is over).
    static void Reset();

    void Reflect(Engine::Reflector& r) override { Engine::Field(r, "_label", _label); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    static void Choose(float scale);
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void ShowLabel();

    Engine::Ref<Engine::Text> _label;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    static inline float _chosenScale = 1;
};

}  // namespace Client::Game
