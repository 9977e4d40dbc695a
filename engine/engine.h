// Engine: one running game world — time, the active scene and the kept-across-scenes nodes, the
// frame loop, routines, tags, deferred destruction, scene loading and the services.
//
// Frame order:
//   input → scene activation due → before_first_frame for new scripts → fixed physics steps
//   (every_physics_step, physics world step with its contact hooks) → every_frame → routines and
//   invoke_later that are due → after_every_frame → render → end_of_frame routines → deferred
//   destroys and scene replacement.
//
// One engine runs at a time; Engine::current() is it, for the class-wide look-ups scripts make.
// It also holds the run-wide state and the singletons' instances, so a new engine is a new run.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/event_bus.h"
#include "engine/random.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/scene_load.h"
#include "engine/scene_node.h"
#include "engine/services/localization.h"
#include "engine/services/memory_pref_store.h"
#include "engine/services/services.h"
#include "engine/tag_index.h"
#include "engine/template.h"
#include "engine/time.h"

namespace vk {

class PhysicsWorld;

using SceneBuilder = std::function<void(Scene& scene)>;

// The game's run-wide values, known to the engine only by this base: the engine keeps one, so a
// new engine starts a new run.
class RunStateBase {
public:
    virtual ~RunStateBase() = default;
    virtual void reset() = 0;  // back to how a fresh run starts them
};

struct EngineConfig {
    bool fixed_step = false;   // every frame exactly 1/60 s: deterministic headless runs
    uint64_t seed = 1;         // for Random
    bool debug_build = false;  // the game's debug-build behaviour (a runtime setting)
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    // --- frames ---
    void run_frame();                      // fixed 1/60 s, or the wall clock since the last frame
    void step_frame(double real_seconds);  // a frame of exactly this real length (tests, flows)
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void set_time_scale(float scale);
    float time_scale() const { return time_.time_scale; }
    bool fixed_step() const { return config_.fixed_step; }
    bool debug_build() const { return config_.debug_build; }
    void set_debug_build(bool debug) { config_.debug_build = debug; }
    Random& random() { return random_; }

    // Seams for the layers above: input polling, the physics world step, drawing.
    void set_input_hook(std::function<void()> hook) { input_hook_ = std::move(hook); }
    void set_physics_hook(std::function<void(float)> hook) { physics_hook_ = std::move(hook); }
    void set_render_hook(std::function<void()> hook) { render_hook_ = std::move(hook); }
    // Someone draws the frames: what is only ever seen (wheel models turning, the minimap) need
    // not be worked out in a headless run.
    bool draws_frames() const { return static_cast<bool>(render_hook_); }

    // --- scenes ---
    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    std::vector<std::string> scene_names() const;
    // Replaces the active scene at the end of this frame. False (and a log line) for an unknown
    // name.
    bool load_scene(std::string_view name);
    // Prepares the scene over the next frames; nullptr (and a log line) for an unknown name.
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name,
                                                bool allow_activation = true);
    Scene& active_scene() { return *active_scene_; }
    const std::string& active_scene_name() const { return active_scene_->name(); }
    Scene& kept_scene() { return *kept_scene_; }
    // The physics world a node's bodies and shapes belong in: its scene's, and for nodes kept
    // across scenes the active scene's, so they meet the level they are in.
    PhysicsWorld& physics_world_for(const SceneNode& node);

    // --- nodes ---
    SceneNode* create_node(std::string name);  // a root of the active scene
    SceneNode* spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                     SceneNode* parent = nullptr);
    SceneNode* spawn(const Template& tmpl, SceneNode* parent = nullptr);
    void destroy(SceneNode* node);  // at the end of the frame
    void destroy(Script* script);
    void keep_across_scenes(SceneNode* node);
    SceneNode* find_with_tag(std::string_view tag) const { return tags_.first_active(tag); }
    std::vector<SceneNode*> find_all_with_tag(std::string_view tag) const {
        return tags_.all_active(tag);
    }
    SceneNode* find_by_name(std::string_view name) const;  // the first active node of that name
    TagIndex& tags() { return tags_; }

    // Every live script of type T on an active node, in creation order.
    template <typename T>
    std::vector<T*> find_scripts() const {
        std::vector<T*> found;
        for (Script* script : scripts_)
            if (script && script->node().active_in_hierarchy())
                if (auto* typed = dynamic_cast<T*>(script)) found.push_back(typed);
        return found;
    }
    size_t script_count() const;

    // --- routines ---
    RoutineScheduler& scheduler() { return scheduler_; }

    // --- services ---
    Services& services() { return services_; }
    PrefStore& prefs() { return *services_.prefs; }

    // --- run-wide state ---
    // The run's one state object, made on first use. The game asks for it with one type only.
    template <typename T>
    T& run_state() {
        if (!run_state_) run_state_ = std::make_unique<T>();
        return static_cast<T&>(*run_state_);
    }
    // Singleton<T>'s instance in this engine, by T.
    Ref<Script>& singleton_slot(std::type_index type) { return singletons_[type]; }

    // --- events between the game's parts (event_bus.h) ---
    EventBus& bus() { return bus_; }

private:
    friend class SceneNode;
    friend class Script;

    void register_script(Script* script);
    void unregister_script(Script* script);
    void queue_start(Script* script);

    void advance_async_load();
    void start_new_scripts();
    void run_physics_steps();
    // The frame hooks a script may still need; a bit is cleared for every script of a class the
    // first time that class turns out to leave the hook empty, so the walks skip them from then on
    // (switched-off scripts included, which never run to find out for themselves).
    enum FrameHook : uint8_t { kPhysicsStepHook = 1, kFrameHook = 2, kAfterFrameHook = 4 };
    static constexpr uint8_t kAllFrameHooks = kPhysicsStepHook | kFrameHook | kAfterFrameHook;
    void skip_frame_hook(const Script& script, FrameHook hook);
    void list_hook_slots();
    template <typename Hook>
    void dispatch(Hook hook, FrameHook which);
    void flush_destroys();
    void run_destroy_hooks(SceneNode* node);
    void destroy_node_now(SceneNode* node);
    void destroy_script_now(Script* script);
    void apply_scene_change();
    std::unique_ptr<Scene> build_scene(const std::string& name);
    void replace_active_scene(std::unique_ptr<Scene> next);
    void move_kept_physics();
    void unload_scene(Scene& scene);
    void compact_scripts();

    EngineConfig config_;
    Time time_;
    Random random_;
    RoutineScheduler scheduler_;
    TagIndex tags_;
    MemoryPrefStore fallback_prefs_;
    Localization localization_;
    Services services_;
    EventBus bus_;  // before the scenes: their scripts leave it as they go

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> kept_scene_;
    std::unique_ptr<Scene> staging_scene_;  // where spawned copies are built before they go live
    std::string pending_scene_;             // a synchronous load asked for this frame
    std::shared_ptr<SceneLoad> async_load_;
    std::unique_ptr<Scene> async_scene_;  // the prepared scene of async_load_

    std::vector<Script*> scripts_;       // creation order; nullptr where one was destroyed
    std::vector<uint8_t> script_hooks_;  // FrameHook bits, by slot in scripts_
    std::unordered_map<std::type_index, uint8_t> empty_hooks_;  // by script class, FrameHook bits
    // For each frame hook, the slots whose bit is set: the walks visit only these. Listed again at
    // the start of a walk after the bits or the slots changed.
    std::vector<uint32_t> hook_slots_[3];
    bool hook_slots_stale_ = true;
    int walking_ = 0;  // frame walks under way (one inside another lists nothing anew)
    size_t destroyed_script_slots_ = 0;
    std::vector<Ref<Script>> start_queue_;
    std::vector<Ref<SceneNode>> node_destroy_queue_;
    std::vector<Ref<Script>> script_destroy_queue_;
    uint64_t physics_ticks_ = 0;

    std::unique_ptr<RunStateBase> run_state_;
    std::unordered_map<std::type_index, Ref<Script>> singletons_;

    std::function<void()> input_hook_;
    std::function<void(float)> physics_hook_;
    std::function<void()> render_hook_;

    std::chrono::steady_clock::time_point last_frame_clock_{};
    bool has_frame_clock_ = false;
};

// Class-wide look-ups on the running engine, as scripts use them.
Engine& engine();
SceneNode* find_with_tag(std::string_view tag);
std::vector<SceneNode*> find_all_with_tag(std::string_view tag);
SceneNode* spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                 SceneNode* parent = nullptr);
void destroy(SceneNode* node);
void destroy(Script* script);

}  // namespace vk
