/*
 * Builds input events from a driver's calls and queues them on the current world's input, where
 * they wait until its next Update applies them.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/Input.h"

namespace Engine {

namespace {
void Send(InputEventType type, Vec2 position, std::string_view key = {}) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.key = key;
    Input::Get().Queue(std::move(e));
}
}  // namespace

void InputFeed::PointerDown(Vec2 screen, bool touch) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.position = screen;
    e.touch = touch;
    Input::Get().Queue(std::move(e));
}
void InputFeed::PointerMove(Vec2 screen) { Send(InputEventType::PointerMove, screen); }
// Carries no position: Input::Apply fills in the pointer's last one when the release is applied.
void InputFeed::PointerUp() { Send(InputEventType::PointerUp, {}); }
void InputFeed::KeyDown(std::string_view name) { Send(InputEventType::KeyDown, {}, name); }
void InputFeed::KeyUp(std::string_view name) { Send(InputEventType::KeyUp, {}, name); }

}  // namespace Engine
