#pragma once
// Shows the current level, counted from 1, each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

class LevelLabel : public Engine::Component {
public:
    void label(Engine::Text* text) { _label.reset(text); }
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override { return _label ? "" : "a label for the level number"; }

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    Engine::Ref<Engine::Text> _label;
    // The level loop lives for the whole process; its object tells whether it is still there.
    Engine::Ref<Engine::Object> _gameLevel;
};

}  // namespace Client::Ui
