#include "engine/core/Routine.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

RoutineState::~RoutineState() = default;

void RoutineState::Destroy() {
    auto h = handle;
    handle = nullptr;
    stopped = true;
    if (h) h.destroy();  // may drop the last owner of this state held by the frame
}

Routine::~Routine() {
    if (_state && !_state->started) _state->Destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
    state->wait = RoutineWait::Done;
}

void RoutineHandle::Stop() {
    auto s = _state.lock();
    if (!s) return;
    s->stopped = true;
    if (!s->running) s->Destroy();
}

namespace detail {
void Suspend(std::coroutine_handle<> h, RoutineWait wait, float seconds) {
    auto typed = std::coroutine_handle<Routine::promise_type>::from_address(h.address());
    RoutineState& s = *typed.promise().state;
    World& w = World::Current();
    if (wait == RoutineWait::Seconds && std::isnan(seconds)) {
        // A wait that can never end is a fault of the caller: say so and go on in the next frame.
        Log::Error("WaitSeconds(NaN) in a routine: it resumes in the next frame");
        seconds = 0;
    }
    s.wait = wait;
    s.wakeTime = w.time() + static_cast<double>(seconds);
    s.suspendFrame = w.frameCount();
    s.suspendEndOfFrame = w.endOfFrameCount();
}
}  // namespace detail

}  // namespace Engine
