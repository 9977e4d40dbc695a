/*
 * Drives the game one frame at a time and owns the scenes the frame runs on. step_frame advances
 * the clock, then takes input, async loading, first-frame starts, physics ticks, per-frame hooks
 * and scheduled work in a fixed order, and leaves destruction, scene changes and registry clean-up
 * to the end. Scripts sit in numbered slots with a parallel mask of the hooks their class uses,
 * and dispatch walks those slots. Destroy and load_scene calls just queue a request, so hooks can
 * make them in the middle of a walk. A scene is built while not live and wakes once it has
 * replaced the active one.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics2d/physics_world_2d.h"

namespace vk {

namespace {
// Set by the constructor and cleared by the destructor of the engine it points to; null while no
// engine exists.
Engine* g_current = nullptr;
constexpr int kPrepareSteps = 4;       // frames an async load takes to reach 0.9
constexpr int kMaxDestroyPasses = 64;  // on_destroy hooks that destroy more, within reason
}  // namespace

Engine* Engine::current() {
    return g_current;
}

// Dereferences without a check, so this and the free functions below need a living engine.
Engine& engine() {
    return *Engine::current();
}
SceneNode* find_with_tag(std::string_view tag) {
    return engine().find_with_tag(tag);
}
std::vector<SceneNode*> find_all_with_tag(std::string_view tag) {
    return engine().find_all_with_tag(tag);
}
SceneNode* spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation, SceneNode* parent) {
    return engine().spawn(tmpl, position, rotation, parent);
}
void destroy(SceneNode* node) {
    engine().destroy(node);
}
void destroy(Script* script) {
    engine().destroy(script);
}

// The newest engine becomes the current one, even when another is running. The staging scene is
// left not live, which lets spawn() build copies there without waking them.
Engine::Engine(EngineConfig config) : config_(config), random_(config.seed), scheduler_(time_) {
    if (g_current) Log::error("a second engine was created while one is running");
    g_current = this;
    services_.prefs = &fallback_prefs_;
    services_.localization = &localization_;
    active_scene_ = std::make_unique<Scene>(*this, "");
    active_scene_->live_ = true;
    kept_scene_ = std::make_unique<Scene>(*this, "kept_across_scenes");
    kept_scene_->live_ = true;
    staging_scene_ = std::make_unique<Scene>(*this, "staging");
}

Engine::~Engine() {
    // Quitting: every script still gets its deactivate and destroy hooks.
    flush_destroys();
    // Hooks run while the scenes and the current-engine pointer still exist, so they can still
    // call engine(). The pointer is cleared last for the same reason.
    if (active_scene_) unload_scene(*active_scene_);
    if (kept_scene_) unload_scene(*kept_scene_);
    async_scene_.reset();
    active_scene_.reset();
    kept_scene_.reset();
    staging_scene_.reset();
    if (g_current == this) g_current = nullptr;
}

// Zero is accepted and stops game time. A change made by a script counts from the next frame,
// because this frame's delta is already worked out.
void Engine::set_time_scale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("time scale " + std::to_string(scale) + " refused; keeping " +
                   std::to_string(time_.time_scale));
        return;
    }
    time_.time_scale = scale;
}

// --- scripts registry ---------------------------------------------------------------------------

void Engine::register_script(Script* script) {
    // The script remembers its slot, so unregister_script finds it without a search. script_hooks_
    // is filled in step with scripts_: one index serves both.
    script->registry_slot_ = scripts_.size();
    scripts_.push_back(script);
    // typeid gives the class constructed so far, so the script must be fully constructed here. It
    // starts with all frame hooks except those its class is known to leave empty.
    const auto known = empty_hooks_.find(typeid(*script));
    script_hooks_.push_back(known == empty_hooks_.end() ? kAllFrameHooks
                                                        : kAllFrameHooks & ~known->second);
    hook_slots_stale_ = true;
}

// Marks the hook as empty for the whole class: scripts already registered lose the bit below,
// later ones in register_script. During a walk the effect is immediate, since dispatch tests the
// mask again before it calls a script.
void Engine::skip_frame_hook(const Script& script, FrameHook hook) {
    const std::type_index type = typeid(script);
    uint8_t& empty = empty_hooks_[type];
    if (empty & hook) return;
    empty |= hook;
    // One type_info object per class: comparing addresses spares a name comparison per script
    // (thousands in a race scene). Should a class ever have two, its other scripts keep the hook
    // and only come back here, where the lookup above turns them away.
    const std::type_info& class_info = typeid(script);
    for (size_t i = 0; i < scripts_.size(); ++i) {
        const Script* other = scripts_[i];
        if (other && &typeid(*other) == &class_info) script_hooks_[i] &= ~hook;
    }
    hook_slots_stale_ = true;
}

// List h takes the slots with bit 1 << h set. dispatch relies on this order: 0 for the physics
// step, 1 for the frame, 2 for after the frame. Slots come out ascending, so hooks run in slot
// order.
void Engine::list_hook_slots() {
    for (int h = 0; h < 3; ++h) {
        hook_slots_[h].clear();
        for (size_t i = 0; i < script_hooks_.size(); ++i)
            if (script_hooks_[i] & (1 << h)) hook_slots_[h].push_back(static_cast<uint32_t>(i));
    }
    hook_slots_stale_ = false;
}

void Engine::unregister_script(Script* script) {
    bus_.unsubscribe_all(script);
    // The slot is emptied rather than erased, because a walk in progress holds slot numbers. A
    // second call for the same script finds null there and does not count it twice.
    const size_t slot = script->registry_slot_;
    if (slot < scripts_.size() && scripts_[slot] == script) {
        scripts_[slot] = nullptr;
        ++destroyed_script_slots_;
    }
}

size_t Engine::script_count() const {
    return scripts_.size() - destroyed_script_slots_;
}

// Closes the gaps and keeps the order: slots [A, null, C] become [A, C], and C's registry_slot_
// goes from 2 to 1. Slot numbers change here, so it must not run during a dispatch.
void Engine::compact_scripts() {
    if (destroyed_script_slots_ == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < scripts_.size(); ++i) {
        if (!scripts_[i]) continue;
        scripts_[kept] = scripts_[i];
        script_hooks_[kept] = script_hooks_[i];
        scripts_[kept]->registry_slot_ = kept;
        ++kept;
    }
    scripts_.resize(kept);
    script_hooks_.resize(kept);
    hook_slots_stale_ = true;
    destroyed_script_slots_ = 0;
}

// The flag keeps a script from being queued twice when it is switched off and on before its start;
// one that has started is not queued again.
void Engine::queue_start(Script* script) {
    if (script->start_queued_ || script->started_) return;
    script->start_queued_ = true;
    start_queue_.emplace_back(script);
}

// --- frame --------------------------------------------------------------------------------------

void Engine::run_frame() {
    if (config_.fixed_step) {
        step_frame(Time::kFixedFrame);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier clock reading to measure from, so it counts as one fixed
    // frame.
    double seconds = Time::kFixedFrame;
    if (has_frame_clock_) seconds = std::chrono::duration<double>(now - last_frame_clock_).count();
    // A stall (a debugger, a dragged window) counts as one long frame, not as a jump.
    seconds = std::min(seconds, Time::kMaxFrame);
    last_frame_clock_ = now;
    has_frame_clock_ = true;
    step_frame(seconds);
}

void Engine::step_frame(double real_seconds) {
    // A NaN, infinite or negative length becomes a frame of zero seconds: the frame number still
    // goes up and the hooks still run, but no time passes.
    if (!std::isfinite(real_seconds) || real_seconds < 0.0) real_seconds = 0.0;
    ++time_.frame;
    time_.real_time += real_seconds;
    // Game time adds up in double precision: a frame of 0.02 s is exactly one physics tick.
    const double game_seconds = real_seconds * time_.time_scale;
    time_.unscaled_delta = static_cast<float>(real_seconds);
    time_.delta = static_cast<float>(game_seconds);
    time_.game_time += game_seconds;

    if (input_hook_) input_hook_();
    // A scene that takes over here can have its queued scripts started by the next call, in this
    // same frame. One brought in by apply_scene_change waits for the next frame.
    advance_async_load();
    start_new_scripts();
    run_physics_steps();
    dispatch(&Script::every_frame, kFrameHook);
    scheduler_.resume_due();
    dispatch(&Script::after_every_frame, kAfterFrameHook);
    if (render_hook_) render_hook_();
    scheduler_.resume_end_of_frame();
    // Nodes destroyed during the frame stay usable up to this point, through rendering and the
    // end-of-frame work. Compaction comes last because the two calls before it can still empty
    // slots.
    flush_destroys();
    apply_scene_change();
    compact_scripts();
}

template <typename Hook>
void Engine::dispatch(Hook hook, FrameHook which) {
    // Scripts created during this walk wait for their before_first_frame next frame.
    const size_t count = scripts_.size();
    auto visit = [&](size_t i) {
        // Mask and pointer are read afresh for each slot, since an earlier hook in this walk may
        // have dropped the hook, unregistered the script or switched it off.
        if (!(script_hooks_[i] & which)) return;
        Script* script = scripts_[i];
        if (script && script->started_ && script->active_) (script->*hook)();
    };
    // An outer walk may be iterating over a slot list, and rebuilding would clear it underneath. A
    // nested dispatch with stale lists therefore tries all slots and leaves the rebuild to a
    // later, outermost one.
    if (hook_slots_stale_ && walking_ > 0) {
        for (size_t i = 0; i < count; ++i)
            visit(i);
        return;
    }
    if (hook_slots_stale_) list_hook_slots();
    ++walking_;
    const std::vector<uint32_t>& slots = hook_slots_[which == kPhysicsStepHook ? 0
                                                     : which == kFrameHook     ? 1
                                                                               : 2];
    for (const uint32_t slot : slots)
        visit(slot);
    --walking_;
}

void Engine::start_new_scripts() {
    // Taking the whole queue first means that scripts queued by a before_first_frame below wait
    // for the next frame.
    std::vector<Ref<Script>> queue = std::move(start_queue_);
    start_queue_.clear();
    for (const auto& ref : queue) {
        Script* script = ref.get();
        if (!script) continue;
        script->start_queued_ = false;
        // Disabled or switched off since it was queued: it queues again when it comes back.
        if (script->started_ || !script->active_) continue;
        // Set before the hook runs, so a queue_start from inside it is turned away and the hook
        // cannot run twice.
        script->started_ = true;
        script->before_first_frame();
    }
}

void Engine::run_physics_steps() {
    // The tolerance absorbs the rounding of many added frame lengths (1/60 s is not exact).
    const auto due_ticks =
        static_cast<uint64_t>(std::floor(time_.game_time / Time::kPhysicsStep + 1e-6));
    // Ticks come from total game time, so no remainder is lost between frames. With 1/60 s frames
    // and a 0.02 s step, three frames give 0.05 / 0.02 = 2.5, so 2 ticks are due; six give 5, even
    // if rounding leaves the quotient a hair below it.
    if (due_ticks <= physics_ticks_) return;
    uint64_t steps = due_ticks - physics_ticks_;
    if (steps > Time::kMaxPhysicsStepsPerFrame)
        steps = Time::kMaxPhysicsStepsPerFrame;  // drop the backlog
    // Moves to the full due count even when the steps were capped, so the dropped ticks are not
    // made up in later frames.
    physics_ticks_ = due_ticks;
    // Inside a step, delta is the step's length, so per-step code can use it like per-frame code.
    const float frame_delta = time_.delta;
    time_.delta = static_cast<float>(Time::kPhysicsStep);
    time_.in_physics_step = true;
    for (uint64_t i = 0; i < steps; ++i) {
        // Scripts go before the worlds, so what they set in this step is there when the worlds
        // move on by it.
        dispatch(&Script::every_physics_step, kPhysicsStepHook);
        const float step = static_cast<float>(Time::kPhysicsStep);
        for (Scene* scene : {active_scene_.get(), kept_scene_.get()})
            if (scene->has_physics()) scene->physics().step(step);
        if (active_scene_->has_physics2d()) active_scene_->physics2d().step(step);
        if (physics_hook_) physics_hook_(step);
    }
    time_.in_physics_step = false;
    time_.delta = frame_delta;
}

// --- nodes --------------------------------------------------------------------------------------

SceneNode* Engine::create_node(std::string name) {
    return active_scene_->create_node(std::move(name));
}

SceneNode* Engine::spawn(const Template& tmpl, SceneNode* parent) {
    return spawn(tmpl, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
}

SceneNode* Engine::spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                         SceneNode* parent) {
    // Build the copy where nothing is live, then move it into place: no script sees a half-built
    // copy.
    SceneNode* node = staging_scene_->create_node(tmpl.name);
    if (tmpl.build) tmpl.build(*node);
    // detach() hands over ownership of the finished copy, which then goes into the parent's
    // children or the target scene's roots.
    std::unique_ptr<SceneNode> owned = node->detach();
    Scene* target = parent ? parent->scene_ : active_scene_.get();
    node->set_scene_recursive(target);
    node->parent_ = parent;
    (parent ? parent->children_ : target->roots_).push_back(std::move(owned));
    if (parent) {
        node->set_position(position);
        node->set_rotation(rotation);
    } else {
        node->set_local_position(position);
        node->set_local_rotation(rotation);
    }
    // Waking comes last, so activation hooks see the copy in its final scene, under its parent and
    // in position. A copy under an inactive parent stays asleep.
    if (node->active_self_ && node->parent_chain_active()) node->propagate_activate();
    return node;
}

// Just queues the node; flush_destroys does the work. Null and repeated requests are ignored. The
// queue holds a Ref, which reads null if the node has gone with its parent by then.
void Engine::destroy(SceneNode* node) {
    if (!node || node->destroy_asked_) return;
    node->destroy_asked_ = true;
    node_destroy_queue_.emplace_back(node);
}

void Engine::destroy(Script* script) {
    if (!script || script->destroy_asked_) return;
    script->destroy_asked_ = true;
    script_destroy_queue_.emplace_back(script);
}

void Engine::keep_across_scenes(SceneNode* node) {
    if (!node || &node->scene() == kept_scene_.get()) return;
    // The kept scene takes the node as a root, so a nested node leaves its parent first and is
    // kept without it.
    if (node->parent()) node->set_parent(nullptr);
    std::unique_ptr<SceneNode> owned = node->detach();
    node->set_scene_recursive(kept_scene_.get());
    kept_scene_->roots_.push_back(std::move(owned));
    // Both scenes are live, so nothing changes activity here; its bodies and shapes stay in the
    // active scene's world.
}

// Depth first, the active scene before the kept one, and the first match wins: a child of the
// first root beats a second root of the same name. An inactive node hides its whole subtree. Null
// when nothing matches.
SceneNode* Engine::find_by_name(std::string_view name) const {
    SceneNode* found = nullptr;
    auto walk = [&](auto&& self, SceneNode* node) -> void {
        if (found || !node->active_in_hierarchy()) return;
        if (node->name() == name) {
            found = node;
            return;
        }
        for (size_t i = 0; i < node->child_count(); ++i)
            self(self, node->child(i));
    };
    for (Scene* scene : {active_scene_.get(), kept_scene_.get()})
        for (size_t i = 0; i < scene->root_count() && !found; ++i)
            walk(walk, scene->root(i));
    return found;
}

// --- destruction --------------------------------------------------------------------------------

// Destroy hooks children first; each script's pending work is cancelled as it goes.
void Engine::run_destroy_hooks(SceneNode* node) {
    for (size_t i = 0; i < node->child_count(); ++i)
        run_destroy_hooks(node->child(i));
    for (size_t i = 0; i < node->script_count(); ++i) {
        Script* script = node->script(i);
        script->run_destroy_hook();
        // Cancelling after the hook also catches work that the hook itself started.
        scheduler_.stop_all(script);
        scheduler_.cancel_invokes(script);
    }
}

// The whole subtree is deactivated and gets its destroy hooks while still attached, so hooks can
// reach parents and siblings. Freeing the node then frees the children it owns.
void Engine::destroy_node_now(SceneNode* node) {
    if (node->active_in_hierarchy_) node->propagate_deactivate();
    run_destroy_hooks(node);
    std::unique_ptr<SceneNode> owned = node->detach();
    owned.reset();
}

void Engine::destroy_script_now(Script* script) {
    if (script->active_) {
        script->active_ = false;
        script->on_deactivate();
    }
    script->run_destroy_hook();
    scheduler_.stop_all(script);
    scheduler_.cancel_invokes(script);
    auto& owned_scripts = script->node_->scripts_;
    auto it = std::find_if(owned_scripts.begin(), owned_scripts.end(),
                           [script](const auto& owned) { return owned.get() == script; });
    // This frees the script, so the pointer must not be used afterwards.
    if (it != owned_scripts.end()) owned_scripts.erase(it);
}

void Engine::flush_destroys() {
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (node_destroy_queue_.empty() && script_destroy_queue_.empty()) return;
        // The queues are moved out before the hooks run, so a destroy asked for by a hook lands in
        // a fresh queue: if A's on_destroy destroys node B, B goes in this pass or the next.
        // Scripts go before nodes, while the nodes that hold them still exist.
        auto scripts = std::move(script_destroy_queue_);
        script_destroy_queue_.clear();
        for (const auto& ref : scripts)
            if (Script* script = ref.get()) destroy_script_now(script);
        auto nodes = std::move(node_destroy_queue_);
        node_destroy_queue_.clear();
        for (const auto& ref : nodes)
            if (SceneNode* node = ref.get()) destroy_node_now(node);
    }
    Log::error("destroy hooks kept destroying more; the rest waits for the next frame");
}

// --- scenes -------------------------------------------------------------------------------------

void Engine::register_scene(std::string name, SceneBuilder builder) {
    // Registering a known name again replaces its builder; a scene already built from the old one
    // is unaffected.
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool Engine::has_scene(std::string_view name) const {
    return builders_.contains(name);
}

std::vector<std::string> Engine::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    return names;
}

// True means the request was accepted, not that the scene is loaded: the change comes at the end
// of the frame, and the last request before then wins.
bool Engine::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        Log::error("scene '" + std::string(name) + "' is not known; staying in '" +
                   active_scene_->name() + "'");
        return false;
    }
    pending_scene_ = std::string(name);
    return true;
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name, bool allow_activation) {
    if (!has_scene(name)) {
        Log::error("scene '" + std::string(name) + "' is not known; staying in '" +
                   active_scene_->name() + "'");
        return nullptr;
    }
    if (async_load_ && !async_load_->done_)
        Log::warning("scene load of '" + async_load_->scene_name() + "' replaced by '" +
                     std::string(name) + "'");
    async_load_ = std::make_shared<SceneLoad>(std::string(name));
    async_load_->allow_activation_ = allow_activation;
    // Drops the scene that a replaced load may already have built; it was not live yet.
    async_scene_.reset();
    return async_load_;
}

std::unique_ptr<Scene> Engine::build_scene(const std::string& name) {
    auto scene = std::make_unique<Scene>(*this, name);
    auto it = builders_.find(name);
    // The old scene is still the active one while the builder runs, so nodes must be added to the
    // Scene passed in; Engine::create_node would put them in the old scene.
    if (it != builders_.end() && it->second) it->second(*scene);
    return scene;
}

void Engine::advance_async_load() {
    if (!async_load_ || async_load_->done_) return;
    SceneLoad& load = *async_load_;
    if (load.prepared_steps_ < kPrepareSteps) {
        ++load.prepared_steps_;
        if (load.prepared_steps_ == kPrepareSteps) {
            async_scene_ = build_scene(load.scene_name());
            load.progress_ = 0.9f;  // exactly: loading screens test for it
        } else {
            // Progress reads 0.225, 0.45 and 0.675 over the first three frames. The fourth builds
            // the whole scene in one go, and the switch comes in the fifth at the earliest, or
            // once activation is allowed.
            load.progress_ = 0.9f * static_cast<float>(load.prepared_steps_) / kPrepareSteps;
        }
        return;
    }
    if (!load.allow_activation_) return;
    std::shared_ptr<SceneLoad> keep = async_load_;  // hooks of the old scene may start a new load
    // Cleared before the switch, so a load started by a hook during it is stored as a new one and
    // not wiped afterwards.
    async_load_.reset();
    replace_active_scene(std::move(async_scene_));
    load.progress_ = 1.0f;
    // Both values are final before the completion is signalled, so whoever it wakes sees a
    // finished load.
    load.done_ = true;
    load.finished_.complete(true);
}

void Engine::apply_scene_change() {
    if (pending_scene_.empty()) return;
    const std::string name = std::move(pending_scene_);
    // Emptied before the build, so a load asked for by the builder or by hooks stays pending for
    // the next frame.
    pending_scene_.clear();
    replace_active_scene(build_scene(name));
}

void Engine::unload_scene(Scene& scene) {
    // All roots are deactivated before the first destroy hook runs. The loops go by index because
    // a hook may spawn new roots, which would invalidate iterators. The nodes are not freed here;
    // the caller does that.
    for (size_t i = 0; i < scene.roots_.size(); ++i) {
        SceneNode* root = scene.roots_[i].get();
        if (root->active_in_hierarchy_) root->propagate_deactivate();
    }
    for (size_t i = 0; i < scene.roots_.size(); ++i)
        run_destroy_hooks(scene.roots_[i].get());
    scene.live_ = false;
}

// Kept nodes use the active scene's world, so they can collide with what is in the current scene.
PhysicsWorld& Engine::physics_world_for(const SceneNode& node) {
    Scene& scene = node.scene();
    return &scene == kept_scene_.get() ? active_scene_->physics() : scene.physics();
}

// Kept bodies and shapes leave the old scene's world for the new one's while both still exist.
void Engine::move_kept_physics() {
    for (size_t i = 0; i < kept_scene_->root_count(); ++i) {
        SceneNode* root = kept_scene_->root(i);
        std::vector<RigidBody*> bodies;
        root->get_scripts_in_children<RigidBody>(bodies, true);
        for (RigidBody* body : bodies)
            body->follow_node_scene();
        std::vector<Collider*> colliders;
        root->get_scripts_in_children<Collider>(colliders, true);
        for (Collider* collider : colliders)
            collider->follow_node_scene();
    }
}

void Engine::replace_active_scene(std::unique_ptr<Scene> next) {
    // The old scene is still the active one here, so its closing hooks look up and spawn nodes
    // there and not in the new scene.
    unload_scene(*active_scene_);
    std::unique_ptr<Scene> old = std::move(active_scene_);
    active_scene_ = std::move(next);
    // Must come after the pointer switch, so physics_world_for already answers with the new world,
    // and before the old scene is freed.
    move_kept_physics();
    old.reset();
    flush_destroys();  // destroys asked for by the old scene's hooks
    active_scene_->live_ = true;
    // Works on a copy because waking a root may spawn or move others and change roots_. The
    // pointers stay valid, since destroys are just queued; the test below skips roots that an
    // earlier one moved to another scene or under a parent.
    std::vector<SceneNode*> roots;
    for (auto& root : active_scene_->roots_)
        roots.push_back(root.get());
    for (SceneNode* root : roots)
        if (root->scene_ == active_scene_.get() && root->parent_ == nullptr && root->active_self_)
            root->propagate_activate();
}

}  // namespace vk
