/*
 * Keeps the text on its own object worded for the pointer in use, choosing again on activation and
 * at every update so that a change of pointer shows without an event.
 */
#include "game/ui/PointerText.h"

#include "engine/content/Reflector.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

void PointerText::Apply() {
    auto* text = sceneObject()->GetComponent<Engine::Text>();
    if (!text) return;
    const bool touch = Engine::Input::Get().pointerKind() == Engine::Input::PointerKind::Touch;
    // Touch wins over the quit question, and an empty _mouseNoQuit falls back to _mouse.
    const std::string& wanted = touch ? _touch : !Engine::Platform::kCanQuit && !_mouseNoQuit.empty() ? _mouseNoQuit : _mouse;
    // Compared first, so the text is assigned only when the wording changes.
    if (text->text() != wanted) text->text(wanted);
}

void PointerText::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_touch", _touch);
    Engine::Field(r, "_mouse", _mouse);
    Engine::Field(r, "_mouseNoQuit", _mouseNoQuit);
}

}  // namespace Client::Ui
