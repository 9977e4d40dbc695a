// One scheduler per engine: every routine, its waits, and the handlers asked for with invoke_later.
//
// Due work is collected before anything is resumed, so a routine that waits again while being
// resumed goes on at the earliest in the next frame. Equal deadlines keep their order.
#pragma once

#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace vk {

class Script;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once until its first wait. The owner is the script it belongs to.
    RoutineHandle start(Script* owner, TimedRoutine routine);
    void stop(RoutineHandle handle);
    void stop_all(const Script* owner);
    bool is_running(RoutineHandle handle) const;
    size_t routine_count() const { return routines_.size(); }
    size_t routine_count(const Script* owner) const;

    // Calls owner's handler `name` after `seconds` of game time.
    void invoke_later(Script* owner, std::string name, double seconds);
    void cancel_invokes(const Script* owner);
    void cancel_invoke(const Script* owner, std::string_view name);
    bool is_invoking(const Script* owner, std::string_view name) const;

    // The routine phase of a frame: next-frame waits, completions, game-time and real-time waits
    // and invokes that are due.
    void resume_due();
    // The end-of-frame phase.
    void resume_end_of_frame();

    // Used by the awaiters.
    void wait_game(const RoutineContext& context, std::coroutine_handle<> handle, double seconds);
    void wait_real(const RoutineContext& context, std::coroutine_handle<> handle, double seconds);
    void wait_next_frame(const RoutineContext& context, std::coroutine_handle<> handle);
    void wait_end_of_frame(const RoutineContext& context, std::coroutine_handle<> handle);

    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

private:
    struct Routine {
        uint64_t id = 0;
        const Script* owner = nullptr;
        TimedRoutine routine;
        int running = 0;           // resumes under way (a routine can start another)
        bool stop_asked = false;   // stop arrived while running: destroy once it suspends
    };
    struct Invoke {
        Ref<Script> owner;
        const Script* owner_key = nullptr;
        std::string name;
    };
    enum class EntryKind { Routine, Invoke };
    struct Entry {
        double deadline = 0.0;
        uint64_t sequence = 0;
        uint64_t frame = 0;  // frame in which the wait began
        EntryKind kind = EntryKind::Routine;
        uint64_t id = 0;
        std::coroutine_handle<> handle;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            if (a.deadline != b.deadline) return a.deadline > b.deadline;
            return a.sequence > b.sequence;
        }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;

    Entry make_entry(const RoutineContext& context, std::coroutine_handle<> handle,
                     double deadline);
    void resume(uint64_t id, std::coroutine_handle<> handle);
    void run_invoke(uint64_t id);
    void erase(uint64_t id);
    static void take_due(Heap& heap, double now, uint64_t frame, std::vector<Entry>& out);

    const Time& time_;
    std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
    uint64_t next_id_ = 1;
    uint64_t next_sequence_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<Routine>> routines_;
    std::unordered_map<const Script*, std::vector<uint64_t>> routines_by_owner_;
    std::unordered_map<uint64_t, Invoke> invokes_;
    Heap game_waits_;
    Heap real_waits_;
    std::vector<Entry> next_frame_waits_;
    std::vector<Entry> end_of_frame_waits_;
};

// --- awaiters -----------------------------------------------------------------------------------

struct TimeAwaiter {
    RoutineContext context;
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        if (real)
            context.scheduler->wait_real(context, handle, seconds);
        else
            context.scheduler->wait_game(context, handle, seconds);
    }
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    RoutineContext context;
    bool end_of_frame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        if (end_of_frame)
            context.scheduler->wait_end_of_frame(context, handle);
        else
            context.scheduler->wait_next_frame(context, handle);
    }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    TimedRoutine child;
    RoutineContext context;
    bool await_ready() const noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
        child.handle().promise().context = context;
        child.handle().promise().continuation = parent;
        return child.handle();
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct CompletionAwaiter {
    std::shared_ptr<typename Completion<T>::State> state;
    std::weak_ptr<Liveness> scheduler_life;
    RoutineContext context;
    bool await_ready() const noexcept { return state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) {
        state->waiters.push_back({context, handle, scheduler_life});
    }
    T await_resume() const { return *state->value; }  // a copy: the completion may be gone after
};

inline auto TimedRoutine::promise_type::await_transform(WaitSeconds wait) {
    return TimeAwaiter{context, wait.seconds, false};
}
inline auto TimedRoutine::promise_type::await_transform(WaitRealSeconds wait) {
    return TimeAwaiter{context, wait.seconds, true};
}
inline auto TimedRoutine::promise_type::await_transform(NextFrame) {
    return FrameAwaiter{context, false};
}
inline auto TimedRoutine::promise_type::await_transform(EndOfFrame) {
    return FrameAwaiter{context, true};
}
inline auto TimedRoutine::promise_type::await_transform(TimedRoutine&& child) {
    return ChildAwaiter{std::move(child), context};
}
template <typename T>
auto TimedRoutine::promise_type::await_transform(const Completion<T>& completion) {
    return CompletionAwaiter<T>{completion.state(), context.scheduler->liveness(), context};
}

template <typename T>
void Completion<T>::complete(T value) {
    if (state_->value) return;  // a completion finishes once
    state_->value = std::move(value);
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& waiter : waiters) {
        auto alive = waiter.scheduler_alive.lock();
        if (alive && alive->alive) waiter.context.scheduler->wait_next_frame(waiter.context, waiter.handle);
    }
}

}  // namespace vk
