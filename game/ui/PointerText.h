#pragma once
// A label worded for what the player points with: "_touch" after a finger's press (or on a touch
// screen before any), "_mouse" with a mouse (and its keyboard). "_mouseNoQuit", when given, stands for
// "_mouse" where the game cannot quit (a web page), so no quit key is offered there.
#include <string>

#include "engine/core/Component.h"

namespace Client::Ui {

class PointerText : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    void Apply();
    std::string _touch, _mouse, _mouseNoQuit;
};

}  // namespace Client::Ui
