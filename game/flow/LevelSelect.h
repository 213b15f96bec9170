#pragma once
// The level select, opened from the lobby ("lobby.levels"): one button per level won, with its
// stars, and one for the level reached, a page of twelve at a time. A button's click
// ("level-select.level.<N>") plays level N again from its lobby; the level reached stays saved.
// Buttons are named by their level number (counted from 0), so scripts reach "level-select/Levels/N".
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Client::Game {

class LevelSelect : public Engine::Component {
public:
    static constexpr int kPageSize = 12;
    static constexpr const char* kOpenClick = "lobby.levels";
    static constexpr const char* kLevelClickPrefix = "level-select.level.";

    // Shows the screen at the page that holds the level being played.
    void Open();
    void Close();
    // Shows the page starting at `first` (a multiple of the page size, clamped to the levels listed).
    void ShowPage(int first);
    int firstShown() const { return _first; }
    // The highest level listed: the level reached.
    int lastListed() const;

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void FillButton(Engine::SceneObject& button, int level, int slot, int columns, float cellX);

    Engine::Ref<Engine::SceneObject> _screen;
    Engine::Ref<Engine::SceneObject> _levels;
    Engine::TemplateRef _buttonTemplate;
    Engine::Ref<Engine::SceneObject> _pageLabel;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    int _first = 0;
};

}  // namespace Client::Game
