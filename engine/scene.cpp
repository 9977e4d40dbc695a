/*
 * Owns the root nodes of a scene and makes its physics worlds on first use, while nodes further
 * down belong to their parents.
 */
#include "engine/scene.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics_world_2d.h"

namespace vk {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Nodes still reach the engine and the physics worlds through the scene as they die, so they
    // go while its members are whole.
    roots_.clear();
}

PhysicsWorld& Scene::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

PhysicsWorld2D& Scene::physics2d() {
    if (!physics2d_) physics2d_ = std::make_unique<PhysicsWorld2D>();
    return *physics2d_;
}

SceneNode* Scene::create_node(std::string name) {
    auto owned = std::unique_ptr<SceneNode>(new SceneNode(*this, std::move(name)));
    SceneNode* node = owned.get();
    roots_.push_back(std::move(owned));
    // In a scene not yet live the root stays asleep.
    if (live_) node->propagate_activate();
    return node;
}

SceneNode* Scene::find_root(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->name() == name) return root.get();
    return nullptr;
}

void Scene::move_root_last(SceneNode* root) {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) {
            // Taken out first, because erasing a filled slot would destroy the node.
            std::unique_ptr<SceneNode> moved = std::move(roots_[i]);
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            roots_.push_back(std::move(moved));
            return;
        }
}

}  // namespace vk
