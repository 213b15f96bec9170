#pragma once
// The screen shown when a level cannot be loaded: which level, its file and the reason, and a
// button ("error.back") back to the lobby of the last level that loaded, or out of the game when
// none has.
#include <string>

#include "engine/core/Component.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Client::Game {

class LoadErrorScreen : public Engine::Component {
public:
    void Show(int levelNumber, const std::string& file, const std::string& reason, bool canGoBack);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void SetText(const char* path, const std::string& text);

    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    bool _canGoBack = false;
};

}  // namespace Client::Game
