/*
 * Moves a script through creation, activation, deactivation and destruction, and forwards its
 * routines and delayed calls to the engine's scheduler. Changes to the node and calls to
 * set_enabled meet in one active_ flag, which keeps on_activate and on_deactivate paired whichever
 * side triggers them. Until started_ is set, an activation also queues the script for its
 * first-frame step.
 */
#include "engine/script.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

Script::~Script() {
    // Safety net: the engine stops routines before it deletes a script, but a script can also die
    // with its engine.
    if (node_) {
        Engine& owner = node_->engine();
        owner.scheduler().stop_all(this);
        owner.scheduler().cancel_invokes(this);
        owner.unregister_script(this);
    }
}

const HandlerTable& Script::handlers() const {
    static const HandlerTable table("Script");
    return table;
}

Engine& Script::engine() const { return node_->engine(); }

// An override that calls this base version would opt its own script out of the hook; the same
// holds for the two below.
void Script::every_physics_step() {
    if (node_) engine().skip_frame_hook(*this, Engine::kPhysicsStepHook);
}
void Script::every_frame() {
    if (node_) engine().skip_frame_hook(*this, Engine::kFrameHook);
}
void Script::after_every_frame() {
    if (node_) engine().skip_frame_hook(*this, Engine::kAfterFrameHook);
}

bool Script::is_active_and_enabled() const {
    return enabled_ && node_ && node_->active_in_hierarchy();
}

void Script::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before on_create, or on an inactive node, only the flag changes; node_became_active reads it
    // later.
    if (!node_ || !node_->active_in_hierarchy() || !created_) return;
    if (enabled && !active_) {
        // Flag and count change before the hook, so first_activation() already holds inside
        // on_activate and a nested set_enabled(false) still reaches on_deactivate.
        active_ = true;
        ++activation_count_;
        on_activate();
        if (!started_) engine().queue_start(this);
    } else if (!enabled && active_) {
        active_ = false;
        on_deactivate();
    }
}

void Script::node_became_active() {
    if (!created_) {
        created_ = true;
        on_create();
        // on_create may have turned the node off again.
        if (!node_->active_in_hierarchy()) return;
    }
    // on_create may have called set_enabled: a script it disabled stays inactive, and one it
    // already activated is not activated twice.
    if (enabled_ && !active_) {
        active_ = true;
        ++activation_count_;
        on_activate();
        if (!started_) engine().queue_start(this);
    }
}

void Script::node_became_inactive() {
    if (active_) {
        active_ = false;
        on_deactivate();
    }
    // Outside the check above because a disabled script may still have routines running.
    engine().scheduler().stop_all(this);
}

void Script::run_destroy_hook() {
    if (!created_) return;
    // Clearing this also makes later set_enabled calls stop at the flag, with no further
    // activation hooks.
    created_ = false;  // once
    on_destroy();
}

RoutineHandle Script::start_routine(TimedRoutine routine) {
    if (!node_ || !node_->active_in_hierarchy()) {
        Log::error(std::string("cannot start a routine on ") + std::string(class_name()) +
                   ": its node '" + (node_ ? node_->name() : std::string("?")) + "' is not active");
        return {};
    }
    return engine().scheduler().start(this, std::move(routine));
}

void Script::stop_routine(RoutineHandle handle) { engine().scheduler().stop(handle); }
void Script::stop_all_routines() { engine().scheduler().stop_all(this); }

void Script::invoke_later(std::string handler_name, double seconds) {
    engine().scheduler().invoke_later(this, std::move(handler_name), seconds);
}
void Script::cancel_invoke(std::string_view handler_name) {
    engine().scheduler().cancel_invoke(this, handler_name);
}
void Script::cancel_all_invokes() { engine().scheduler().cancel_invokes(this); }
bool Script::is_invoking(std::string_view handler_name) const {
    return engine().scheduler().is_invoking(this, handler_name);
}

void Script::destroy_self() { engine().destroy(this); }

}  // namespace vk
