// SceneNode: one object of a scene — name, tag, layer, active flag, transform, parent and children,
// and the scripts on it.
//
// Transform conventions: +Y up, +Z forward, +X right; Euler angles in degrees, applied Z, then X,
// then Y, and read back in 0..360.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class Engine;
class Scene;

class SceneNode : public Object {
public:
    ~SceneNode() override;

    // --- identity ---
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);  // one tag per node; "" is untagged
    int layer() const { return layer_; }
    void set_layer(int layer);  // 0..31

    // --- activity ---
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // --- hierarchy ---
    SceneNode* parent() const { return parent_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    size_t child_count() const { return children_.size(); }
    SceneNode* child(size_t index) const;
    SceneNode* find_child(std::string_view name) const;  // direct children only
    SceneNode* find(std::string_view path) const;        // "a/b/c" below this node
    SceneNode* create_child(std::string name);
    // Moves this node under another (nullptr: a root of the same scene).
    void set_parent(SceneNode* new_parent, bool keep_world_transform = true);
    bool is_descendant_of(const SceneNode* ancestor) const;

    // --- transform ---
    glm::vec3 local_position() const { return local_position_; }
    glm::quat local_rotation() const { return local_rotation_; }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_position(glm::vec3 position);
    void set_local_rotation(glm::quat rotation);
    void set_local_scale(glm::vec3 scale);
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void set_position(glm::vec3 position);
    void set_rotation(glm::quat rotation);
    glm::vec3 euler_angles() const;
    void set_euler_angles(glm::vec3 degrees);
    void set_position_and_rotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::mat4 world_matrix() const;
    glm::vec3 transform_point(glm::vec3 local_point) const;
    glm::vec3 inverse_transform_point(glm::vec3 world_point) const;
    // Bumped by every transform change, so bodies and renderers can tell when they must follow.
    uint64_t transform_version() const { return transform_version_; }
    // Bumped by a transform change of any node: nothing has moved while it stays the same.
    static uint64_t transform_epoch() { return transform_epoch_; }

    // --- scripts ---
    template <typename T, typename... Args>
    T* add_script(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* script = owned.get();
        attach(std::move(owned));
        return script;
    }
    template <typename T>
    T* get_script() const {
        for (const auto& script : scripts_)
            if (auto* typed = dynamic_cast<T*>(script.get())) return typed;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_scripts() const {
        std::vector<T*> found;
        for (const auto& script : scripts_)
            if (auto* typed = dynamic_cast<T*>(script.get())) found.push_back(typed);
        return found;
    }
    // This node first, then its descendants in order; inactive nodes only when asked for.
    template <typename T>
    T* get_script_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* own = get_script<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->get_script_in_children<T>(include_inactive)) return found;
        return nullptr;
    }
    template <typename T>
    void get_scripts_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (const auto& script : scripts_)
            if (auto* typed = dynamic_cast<T*>(script.get())) out.push_back(typed);
        for (const auto& child : children_)
            child->get_scripts_in_children<T>(out, include_inactive);
    }
    size_t script_count() const { return scripts_.size(); }
    Script* script(size_t index) const { return scripts_[index].get(); }

    // Destroys this node and everything below it at the end of the frame.
    void destroy();
    bool destroy_asked() const { return destroy_asked_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Script;

    SceneNode(Scene& scene, std::string name);

    void attach(std::unique_ptr<Script> script);
    void touch_transform();
    bool parent_chain_active() const;
    void propagate_activate();
    void propagate_deactivate();
    void set_scene_recursive(Scene* scene);
    std::unique_ptr<SceneNode> detach();  // out of its parent or the scene's roots

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroy_asked_ = false;
    Scene* scene_ = nullptr;
    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Script>> scripts_;

    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    uint64_t transform_version_ = 0;

    // The world transform as last worked out, and what it was worked out from: this node's
    // version and the stamp of the parent's own working-out. Nodes are read far more often than
    // moved, and a chain of parents otherwise costs a matrix product per level per read.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t own_version = ~uint64_t{0};
        uint64_t parent_stamp = ~uint64_t{0};
        uint64_t stamp = 0;       // unique to each working-out
        glm::mat4 inverse{1.0f};  // of matrix, worked out when first asked for
        bool has_inverse = false;
    };
    mutable WorldCache world_;
    static inline uint64_t transform_epoch_ = 0;
    const WorldCache& world() const;
};

// Euler helpers in the node's convention (degrees, Z then X then Y, results in 0..360).
glm::quat quat_from_euler(glm::vec3 degrees);
glm::vec3 euler_from_quat(glm::quat rotation);

}  // namespace vk
