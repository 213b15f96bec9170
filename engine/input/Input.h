#pragma once
// What the player is doing this frame: the primary pointer (mouse or first touch) and keys by name.
// Drivers (window, input script, autoplayer, tests) feed it; the events queued since the last frame
// are applied in order at step 1, so the "this frame" answers hold for exactly one frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputEvent.h"

namespace Engine {

class Input : public FrameSystem {
public:
    // The input of the running world.
    static Input& Get();

    // Screen pixels, x right, y up from the bottom-left corner; kept after a release.
    Vec2 pointerPosition() const { return _pointer.position; }
    // Down after this frame's events, or pressed during this frame (so a tap within one frame counts);
    // false in the frame of a release otherwise. A press that went down on a debug window is the debug
    // interface's alone: for the game it is neither held, pressed nor released.
    bool pointerHeld() const { return !_pointer.debug && debugPointerHeld(); }
    bool pointerPressedThisFrame() const { return !_pointer.debug && _pointer.pressedFrame == _frame; }
    bool pointerReleasedThisFrame() const { return !_pointer.debug && _pointer.releasedFrame == _frame; }
    // Held in the same sense, whoever the press belongs to (what the debug interface reads).
    bool debugPointerHeld() const { return _pointer.down || _pointer.pressedFrame == _frame; }

    // The screen rectangles (pixels, y up) of the debug interface's windows, set after each of its
    // passes: a press that goes down inside one belongs to the debug interface until it is released.
    struct ScreenArea {
        Vec2 min, max;
    };
    void debugAreas(std::vector<ScreenArea> areas) { _debugAreas = std::move(areas); }

    // Keys by name (see InputTypes.h), held in the same sense as the pointer.
    bool keyHeld(std::string_view name) const;
    bool keyPressedThisFrame(std::string_view name) const;
    bool keyReleasedThisFrame(std::string_view name) const;

    // What pressed the pointer last: a finger or a mouse (with a keyboard beside it, so key hints
    // apply). Before any press it is the platform's guess (pointerKindGuess), a mouse unless told.
    enum class PointerKind { Mouse, Touch };
    PointerKind pointerKind() const { return _pointerKind; }
    void pointerKindGuess(PointerKind kind) { if (!_pointerPressed) _pointerKind = kind; }

    // This frame's events in the order they came (pointer routing reads them).
    const std::vector<InputEvent>& frameEvents() const { return _frameEvents; }

    // Applied at the next step 1. A press while held moves the pointer; a release while up and a key
    // repeat are dropped.
    void Queue(InputEvent event) { _queue.push_back(std::move(event)); }

    // The input owns its drivers; they are polled in the order added.
    InputDriver* AddDriver(std::unique_ptr<InputDriver> driver);
    template <class T>
    T* AddDriver(std::unique_ptr<T> driver) {
        T* raw = driver.get();
        AddDriver(std::unique_ptr<InputDriver>(std::move(driver)));
        return raw;
    }

    // Polls the drivers and applies the queue, once per frame. Anything that reads input during step 1
    // calls it first, so the order in which systems were made does not matter.
    void Update(World& world);
    void PlatformEvents(World& world) override { Update(world); }

private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    struct Button {
        bool down = false;
        std::uint64_t pressedFrame = kNever, releasedFrame = kNever;
    };
    struct Pointer : Button {
        Vec2 position;
        bool debug = false;  // the current (or last) press went down on a debug window
    };
    struct Key : Button {
        std::string name;
    };
    const Key* FindKey(std::string_view name) const;
    Key* FindKey(std::string_view name);
    // False when the event changes nothing (a release while up, a key repeat): it is not kept.
    bool Apply(InputEvent& e);

    Pointer _pointer;
    std::vector<Key> _keys;
    std::vector<InputEvent> _queue, _frameEvents;
    std::vector<ScreenArea> _debugAreas;
    std::vector<std::unique_ptr<InputDriver>> _drivers;
    std::uint64_t _frame = 0;  // the frame whose events were applied last; frames count from 1
    PointerKind _pointerKind = PointerKind::Mouse;
    bool _pointerPressed = false;  // a press has set the kind
};

}  // namespace Engine
