/*
 * Runs coroutines from start() to their end, parking them between resumes in four queues by kind
 * of wait. A record in routines_ owns the coroutine frame, while queue entries carry just an id
 * and a bare handle, so a stopped routine's entries stay queued and are ignored when they come
 * due. Control goes from start() through resume() into the routine, whose awaiter calls one of the
 * wait methods; resume_due() or resume_end_of_frame() later brings it back to resume(). Delayed
 * handler calls share the game-time heap and the id counter, but keep their data in invokes_.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/messages.h"
#include "engine/script.h"

namespace vk {

// --- TimedRoutine pieces that need the log -----------------------------------------------------

std::coroutine_handle<> TimedRoutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Handing back the parent's handle continues it within the same resume(). A routine with no
    // parent yields a no-op handle, so control returns to the scheduler.
    if (auto parent = h.promise().continuation) return parent;
    return std::noop_coroutine();
}

void TimedRoutine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is the way to reach the exception's type. It ends here, so the routine
        // finishes as usual and a parent awaiting it goes on.
        throw;
    } catch (const std::exception& error) {
        Log::error(std::string("a routine stopped on an error: ") + error.what());
    } catch (...) {
        Log::error("a routine stopped on an unknown error");
    }
}

// --- scheduler ----------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    // Completions can outlive the scheduler and test this flag before queueing a waiter, so it
    // drops before the frames are destroyed.
    liveness_->alive = false;
    routines_.clear();
}

RoutineHandle RoutineScheduler::start(Script* owner, TimedRoutine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto record = std::make_unique<Routine>();
    record->id = next_id_++;
    record->owner = owner;
    record->routine = std::move(routine);
    // Awaiters copy this context when they are made, so it must be set before the first resume;
    // the initial suspend leaves room for that.
    record->routine.handle().promise().context = RoutineContext{this, record->id};
    const uint64_t id = record->id;
    auto handle = record->routine.handle();
    // Registered before it runs, because resume() looks the id up and the body may already stop
    // its own routine.
    routines_.emplace(id, std::move(record));
    routines_by_owner_[owner].push_back(id);
    resume(id, handle);
    if (!routines_.contains(id)) return {};  // finished or stopped before its first wait
    return RoutineHandle{id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    // A frame must not be destroyed while it executes, so a running routine is marked here and
    // resume() erases it after control comes back.
    if (it->second->running > 0) {
        it->second->stop_asked = true;  // destroyed once it suspends
        return;
    }
    erase(handle.id);
}

void RoutineScheduler::stop_all(const Script* owner) {
    auto it = routines_by_owner_.find(owner);
    if (it == routines_by_owner_.end()) return;
    // A copy, since stop() can remove ids from this list and drop the list itself.
    const std::vector<uint64_t> ids = it->second;
    for (uint64_t id : ids) stop(RoutineHandle{id});
}

bool RoutineScheduler::is_running(RoutineHandle handle) const {
    auto it = routines_.find(handle.id);
    return it != routines_.end() && !it->second->stop_asked;
}

size_t RoutineScheduler::routine_count(const Script* owner) const {
    auto it = routines_by_owner_.find(owner);
    return it == routines_by_owner_.end() ? 0 : it->second.size();
}

void RoutineScheduler::erase(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // Move the record out first: destroying the frame may run destructors that start or stop
    // other routines.
    std::unique_ptr<Routine> record = std::move(it->second);
    routines_.erase(it);
    // The local record keeps the frame alive until this function returns, when both maps have
    // already let go of the id.
    auto owner_it = routines_by_owner_.find(record->owner);
    if (owner_it != routines_by_owner_.end()) {
        auto& ids = owner_it->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) routines_by_owner_.erase(owner_it);
    }
}

void RoutineScheduler::resume(uint64_t id, std::coroutine_handle<> handle) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;  // stopped while it waited
    // This pointer holds across the resume: a rehash does not move the record, and stop() does not
    // erase while running is above zero.
    Routine* record = it->second.get();
    if (record->stop_asked) return;
    ++record->running;
    handle.resume();
    --record->running;
    // The handle may be a child's, but done() asks the outermost routine. If A awaits B and B
    // ends, A goes on inside the same resume, and the record goes once A itself is done.
    if (record->running == 0 && (record->stop_asked || record->routine.done())) erase(id);
}

// --- invokes ------------------------------------------------------------------------------------

void RoutineScheduler::invoke_later(Script* owner, std::string name, double seconds) {
    const uint64_t id = next_id_++;
    // The raw key is used for comparing alone; the Ref is what run_invoke() asks for the script.
    invokes_.emplace(id, Invoke{Ref<Script>(owner), owner, std::move(name)});
    Entry entry;
    entry.deadline = time_.game_time + std::max(0.0, seconds);
    entry.sequence = next_sequence_++;
    entry.frame = time_.frame;
    entry.kind = EntryKind::Invoke;
    entry.id = id;
    game_waits_.push(entry);
}

void RoutineScheduler::cancel_invokes(const Script* owner) {
    // The heap entry stays behind; run_invoke() finds no record for its id and does nothing.
    std::erase_if(invokes_, [owner](const auto& item) { return item.second.owner_key == owner; });
}

void RoutineScheduler::cancel_invoke(const Script* owner, std::string_view name) {
    std::erase_if(invokes_, [owner, name](const auto& item) {
        return item.second.owner_key == owner && item.second.name == name;
    });
}

bool RoutineScheduler::is_invoking(const Script* owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [owner, name](const auto& item) {
        return item.second.owner_key == owner && item.second.name == name;
    });
}

void RoutineScheduler::run_invoke(uint64_t id) {
    auto it = invokes_.find(id);
    if (it == invokes_.end()) return;  // cancelled
    Invoke invoke = std::move(it->second);
    // Removed before the call, so the handler can ask for itself again under the same name and the
    // new request survives.
    invokes_.erase(it);
    if (Script* owner = invoke.owner.get()) {
        if (!call_handler(*owner, invoke.name))
            Log::error("invoke_later: " + std::string(owner->class_name()) + " has no handler '" +
                       invoke.name + "'");
    }
}

// --- waits --------------------------------------------------------------------------------------

RoutineScheduler::Entry RoutineScheduler::make_entry(const RoutineContext& context,
                                                     std::coroutine_handle<> handle,
                                                     double deadline) {
    Entry entry;
    entry.deadline = deadline;
    entry.sequence = next_sequence_++;
    entry.frame = time_.frame;
    entry.kind = EntryKind::Routine;
    // A child shares its parent's context, so this is the outermost routine's id even when the
    // handle is the child's.
    entry.id = context.id;
    entry.handle = handle;
    return entry;
}

void RoutineScheduler::wait_game(const RoutineContext& context, std::coroutine_handle<> handle,
                                 double seconds) {
    // Negative waits count as zero: -1 asked at game time 10 gives deadline 10, and take_due()
    // still holds it until a later frame.
    game_waits_.push(make_entry(context, handle, time_.game_time + std::max(0.0, seconds)));
}

void RoutineScheduler::wait_real(const RoutineContext& context, std::coroutine_handle<> handle,
                                 double seconds) {
    real_waits_.push(make_entry(context, handle, time_.real_time + std::max(0.0, seconds)));
}

void RoutineScheduler::wait_next_frame(const RoutineContext& context,
                                       std::coroutine_handle<> handle) {
    // The deadline is not read for this queue; the frame number decides.
    next_frame_waits_.push_back(make_entry(context, handle, 0.0));
}

void RoutineScheduler::wait_end_of_frame(const RoutineContext& context,
                                         std::coroutine_handle<> handle) {
    end_of_frame_waits_.push_back(make_entry(context, handle, 0.0));
}

void RoutineScheduler::take_due(Heap& heap, double now, uint64_t frame, std::vector<Entry>& out) {
    // A wait never ends in the frame it began; entries of this frame sort after every older entry
    // with the same deadline, so stopping at the first one loses nothing.
    while (!heap.empty() && heap.top().deadline <= now + Time::kDeadlineSlack &&
           heap.top().frame < frame) {
        out.push_back(heap.top());
        heap.pop();
    }
}

void RoutineScheduler::resume_due() {
    std::vector<Entry> due;
    const uint64_t frame = time_.frame;
    // Entries stamped with this frame stay queued, and the rest keep their order. In frame 8,
    // entries from frames 7, 8, 7 yield the first and third; the middle one, perhaps from a
    // completion earlier in the frame, waits for frame 9.
    auto keep_from = std::stable_partition(next_frame_waits_.begin(), next_frame_waits_.end(),
                                           [frame](const Entry& e) { return e.frame < frame; });
    due.assign(next_frame_waits_.begin(), keep_from);
    next_frame_waits_.erase(next_frame_waits_.begin(), keep_from);
    take_due(game_waits_, time_.game_time, frame, due);
    take_due(real_waits_, time_.real_time, frame, due);

    // Resumed routines may push new waits, which go to the queues and leave this list untouched.
    for (const Entry& entry : due) {
        if (entry.kind == EntryKind::Invoke)
            run_invoke(entry.id);
        else
            resume(entry.id, entry.handle);
    }
}

void RoutineScheduler::resume_end_of_frame() {
    // Emptied first, so a routine that awaits the end of the frame again is queued for the next
    // call instead of being resumed in this loop.
    std::vector<Entry> due = std::move(end_of_frame_waits_);
    end_of_frame_waits_.clear();
    for (const Entry& entry : due) resume(entry.id, entry.handle);
}

}  // namespace vk
