#pragma once
// Resumable routines: C++20 coroutines started on a component and resumed by the frame loop.
//
//   Engine::Routine Blink() { for (;;) { co_await Engine::WaitSeconds{0.5f}; Toggle(); } }
//   StartRoutine(Blink());
//
// A routine stops for good when its component's object becomes inactive or is destroyed; its locals
// are destroyed then. Write routines as member functions: a lambda routine must not capture.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace Engine {

class Component;

enum class RoutineWait { None, Frame, Seconds, EndOfFrame, Done };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendEndOfFrame = 0;
    bool started = false;
    bool running = false;
    bool stopped = false;
    ~RoutineState();
    void Destroy();
    bool finished() const { return stopped || wait == RoutineWait::Done; }
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->wait = RoutineWait::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    explicit Routine(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;
    ~Routine();  // a routine that was never started is discarded here
    const std::shared_ptr<RoutineState>& state() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

// Returned by StartRoutine; stopping through it is the same as the object going inactive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool running() const {
        auto s = _state.lock();
        return s && !s->finished();
    }
    void Stop();
    bool operator==(const RoutineHandle& o) const { return _state.lock() == o._state.lock(); }

private:
    std::weak_ptr<RoutineState> _state;
};

namespace detail {
// Records what the routine waits for; the frame loop resumes it.
void Suspend(std::coroutine_handle<> h, RoutineWait wait, float seconds);
template <RoutineWait W>
struct WaitAwaiter {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Suspend(h, W, seconds); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine step.
struct WaitFrame : detail::WaitAwaiter<RoutineWait::Frame> {};
// Resumes in the first frame whose time is at least the start time plus `seconds`; 0 lasts one frame.
struct WaitSeconds : detail::WaitAwaiter<RoutineWait::Seconds> {
    explicit WaitSeconds(float s) { seconds = s; }
};
// Resumes after drawing, at the end of this frame.
struct WaitEndOfFrame : detail::WaitAwaiter<RoutineWait::EndOfFrame> {};

}  // namespace Engine
