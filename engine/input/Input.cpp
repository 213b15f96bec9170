/*
 * Turns queued pointer and key events into state that answers for one frame. Update polls the
 * drivers, which may queue events for this very frame, then takes the queue as a batch and passes
 * each event to Apply. Apply changes the pointer or key state, may rewrite the event, and returns
 * false for one that is to be dropped, so the kept batch holds what had an effect. Presses and
 * releases are stamped with the frame number and the queries compare that stamp with _frame, so
 * nothing has to be reset between frames.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace Engine {

Input& Input::Get() { return World::Current().System<Input>(); }

const Input::Key* Input::FindKey(std::string_view name) const {
    for (const Key& k : _keys)
        if (k.name == name) return &k;
    return nullptr;
}

Input::Key* Input::FindKey(std::string_view name) {
    return const_cast<Key*>(static_cast<const Input*>(this)->FindKey(name));
}

bool Input::keyHeld(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && (k->down || k->pressedFrame == _frame);
}

bool Input::keyPressedThisFrame(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && k->pressedFrame == _frame;
}

bool Input::keyReleasedThisFrame(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && k->releasedFrame == _frame;
}

InputDriver* Input::AddDriver(std::unique_ptr<InputDriver> driver) {
    _drivers.push_back(std::move(driver));
    return _drivers.back().get();
}

void Input::Update(World& world) {
    if (_frame == world.frameCount()) return;
    _frame = world.frameCount();
    // The size is read on each pass, so a driver added during a Poll is itself polled this frame.
    for (std::size_t i = 0; i < _drivers.size(); ++i) _drivers[i]->Poll(world);
    // Swapping keeps both buffers' capacity: no allocation once they have grown.
    _frameEvents.clear();
    _frameEvents.swap(_queue);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _frameEvents.size(); ++i)
        if (Apply(_frameEvents[i])) {
            if (kept != i) _frameEvents[kept] = std::move(_frameEvents[i]);
            ++kept;
        }
    _frameEvents.resize(kept);
}

bool Input::Apply(InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown:
            _pointer.position = e.position;
            _pointerKind = e.touch ? PointerKind::Touch : PointerKind::Mouse;
            _pointerPressed = true;
            // A press while already down becomes a move that stays with the first press, keeping
            // its debug mark, so one release ends it.
            if (_pointer.down) {
                e.type = InputEventType::PointerMove;
                e.debug = _pointer.debug;
                return true;
            }
            _pointer.down = true;
            _pointer.pressedFrame = _frame;
            _pointer.debug = false;
            for (const ScreenArea& a : _debugAreas)
                if (e.position.x >= a.min.x && e.position.x <= a.max.x && e.position.y >= a.min.y &&
                    e.position.y <= a.max.y)
                    _pointer.debug = true;
            e.debug = _pointer.debug;
            return true;
        case InputEventType::PointerMove:
            _pointer.position = e.position;
            // A move with the pointer up does not belong to the debug interface, even if the last
            // press did.
            e.debug = _pointer.down && _pointer.debug;
            return true;
        case InputEventType::PointerUp:
            if (!_pointer.down) return false;
            e.debug = _pointer.debug;
            e.position = _pointer.position;
            _pointer.down = false;
            _pointer.releasedFrame = _frame;
            return true;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            Key* k = FindKey(e.key);
            if (!k) {
                k = &_keys.emplace_back();
                k->name = e.key;
            }
            bool down = e.type == InputEventType::KeyDown;
            if (k->down == down) return false;  // key repeat, or a release of a key never pressed
            k->down = down;
            (down ? k->pressedFrame : k->releasedFrame) = _frame;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
