// Timed routines: C++20 coroutines that wait for game time, real time, the next frame, the end of
// the frame, or something finishing outside (a web request, a scene load), then go on.
//
//   TimedRoutine countdown() {
//       co_await wait_real_seconds(1.8);
//       start_race();
//   }
//   start_routine(countdown());
//
// A routine belongs to the script that started it. Stopping it, deactivating the node or destroying
// the script destroys the coroutine frame. Only the waits below can be awaited (await_transform).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace vk {

class RoutineScheduler;

// Where a running routine reports its waits. Shared by a routine and the routines it awaits.
struct RoutineContext {
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
};

// --- what can be awaited -----------------------------------------------------------------------

struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};

inline WaitSeconds wait_seconds(double seconds) { return {seconds}; }            // game time
inline WaitRealSeconds wait_real_seconds(double seconds) { return {seconds}; }   // real time
inline NextFrame next_frame() { return {}; }
inline EndOfFrame end_of_frame() { return {}; }

// Something that finishes outside the routine (a web request, a scene load). Routines awaiting it
// resume on the next frame after it completes, never inside complete().
template <typename T>
class Completion {
public:
    struct State {
        std::optional<T> value;
        struct Waiter {
            RoutineContext context;
            std::coroutine_handle<> handle;
            std::weak_ptr<Liveness> scheduler_alive;  // the scheduler may be gone by then
        };
        std::vector<Waiter> waiters;
    };

    Completion() : state_(std::make_shared<State>()) {}

    bool done() const { return state_->value.has_value(); }
    const T& value() const { return *state_->value; }
    void complete(T value);  // defined below the scheduler

    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// --- the routine type ---------------------------------------------------------------------------

class TimedRoutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineContext context;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        auto await_transform(WaitSeconds wait);
        auto await_transform(WaitRealSeconds wait);
        auto await_transform(NextFrame);
        auto await_transform(EndOfFrame);
        auto await_transform(TimedRoutine&& child);
        template <typename T>
        auto await_transform(const Completion<T>& completion);
    };

    TimedRoutine() = default;
    explicit TimedRoutine(Handle handle) : handle_(handle) {}
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~TimedRoutine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What start_routine hands back, for stop_routine. Empty when the routine could not start.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace vk

#include "engine/routine_scheduler.h"
