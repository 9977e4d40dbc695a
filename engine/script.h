// Script: the base of everything attached to a scene node — the game's scripts and the engine's
// own components (texts, buttons, animators, audio sources).
//
// Hooks, in the order a node's life calls them:
//   on_create           the first time the node is active (also for a disabled script)
//   on_activate         every time the script becomes active and enabled
//   before_first_frame  once, at the start of the first frame the script is active and enabled
//   every_physics_step / every_frame / after_every_frame   while active and enabled
//   on_trigger_* / on_collision_enter                       contacts, while active
//   on_deactivate       every time it stops being active and enabled
//   on_destroy          once, when destroyed (only if on_create ran)
// A disabled script gets no frame or physics hooks but still receives messages; disabling does not
// stop its routines, deactivating the node does.
#pragma once

#include <string>
#include <string_view>

#include "engine/messages.h"
#include "engine/physics_types.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace vk {

class Engine;
class SceneNode;

class Script : public Object {
public:
    Script() = default;
    ~Script() override;

    // --- hooks (empty by default) ---
    virtual void on_create() {}
    virtual void on_activate() {}
    virtual void before_first_frame() {}
    virtual void every_physics_step();  // the empty ones tell the engine to skip them next time
    virtual void every_frame();
    virtual void after_every_frame();
    virtual void on_trigger_enter(SceneNode& other) {}
    virtual void on_trigger_stay(SceneNode& other) {}
    virtual void on_trigger_exit(SceneNode& other) {}
    virtual void on_collision_enter(const Collision& collision) {}
    virtual void on_deactivate() {}
    virtual void on_destroy() {}

    // The handlers this class answers by name. Every script class with handlers overrides this
    // with a static table; see messages.h.
    virtual const HandlerTable& handlers() const;
    std::string_view class_name() const { return handlers().class_name(); }

    SceneNode& node() const { return *node_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;

    // True while on_activate runs for the first time: scripts that redo their set-up on every
    // activation do the first one before their first frame and skip this one.
    bool first_activation() const { return activation_count_ == 1; }
    int activation_count() const { return activation_count_; }
    bool has_started() const { return started_; }

    // --- routines and delayed calls ---
    // Refused (empty handle, log line) while the node is not active.
    RoutineHandle start_routine(TimedRoutine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    void invoke_later(std::string handler_name, double seconds);
    void cancel_invoke(std::string_view handler_name);
    void cancel_all_invokes();
    bool is_invoking(std::string_view handler_name) const;

    // Destroys this script alone, at the end of the frame.
    void destroy_self();

private:
    friend class SceneNode;
    friend class Engine;

    // Lifecycle steps, driven by the node and the engine.
    void node_became_active();
    void node_became_inactive();
    void run_destroy_hook();

    SceneNode* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;          // on_create has run
    bool active_ = false;           // on_activate ran without a matching on_deactivate
    bool started_ = false;          // before_first_frame has run
    bool destroy_asked_ = false;
    bool start_queued_ = false;     // waiting in the engine's before_first_frame queue
    int activation_count_ = 0;
    size_t registry_slot_ = 0;      // index in the engine's script list
};

}  // namespace vk
