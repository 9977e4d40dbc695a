// Scene: the root nodes of one loaded scene. A scene is "live" once it is the active scene (or the
// kept-across-scenes holder); nodes of a scene that is still being built are never active.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_settings.h"
#include "engine/scene_node.h"

namespace vk {

class Engine;
class PhysicsWorld;
class PhysicsWorld2D;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    bool is_live() const { return live_; }

    SceneNode* create_node(std::string name);
    size_t root_count() const { return roots_.size(); }
    SceneNode* root(size_t index) const { return roots_[index].get(); }
    SceneNode* find_root(std::string_view name) const;
    // Roots wake in order when the scene goes live: a root that needs the others already live
    // (a race's setup) is moved to the end while the scene is built.
    void move_root_last(SceneNode* root);

    RenderSettings render_settings;  // fog, sky and ambient light of this scene

    // This scene's physics world, made when the first body or collider wakes.
    PhysicsWorld& physics();
    bool has_physics() const { return physics_ != nullptr; }
    // Its 2D world (the level lists' buttons and probes), made when the first 2D piece wakes.
    PhysicsWorld2D& physics2d();
    bool has_physics2d() const { return physics2d_ != nullptr; }

private:
    friend class Engine;
    friend class SceneNode;

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    std::unique_ptr<PhysicsWorld> physics_;  // before roots_: nodes leave the world as they die
    std::unique_ptr<PhysicsWorld2D> physics2d_;
    std::vector<std::unique_ptr<SceneNode>> roots_;
};

}  // namespace vk
