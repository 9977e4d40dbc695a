/*
 * Keeps a tree of nodes in which a parent, or the scene for a root, owns each node, and a node
 * owns its scripts. Activity is pushed down the tree: a change to a node's own flag or its place
 * runs the script hooks through the propagate methods. World transforms are pulled instead:
 * setters just advance a version, and world() rebuilds a kept matrix when that version or the
 * parent's stamp differs. Hooks may change the tree while it is being walked, so the walks use
 * copied child lists and counts taken beforehand.
 */
#include "engine/scene_node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace vk {

SceneNode::SceneNode(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

SceneNode::~SceneNode() {
    // Children and scripts go first, while this node is still whole.
    children_.clear();
    scripts_.clear();
    // The tag registry is reached through the scene, which must therefore outlive its nodes.
    if (!tag_.empty()) engine().tags().remove(this, tag_);
}

Engine& SceneNode::engine() const {
    return scene_->engine();
}

// --- identity -----------------------------------------------------------------------------------

void SceneNode::set_tag(std::string tag) {
    if (tag == tag_) return;
    // Removal needs the old tag, so it comes before the overwrite.
    engine().tags().remove(this, tag_);
    tag_ = std::move(tag);
    engine().tags().add(this, tag_);
}

void SceneNode::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
        return;
    }
    layer_ = layer;
}

// --- activity -----------------------------------------------------------------------------------

bool SceneNode::parent_chain_active() const {
    // For a root, the scene's live state stands in for a parent.
    return parent_ ? parent_->active_in_hierarchy_ : scene_->is_live();
}

void SceneNode::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // Under an inactive parent just the flag is kept; propagate_activate() reads it when the
    // parent wakes.
    if (!parent_chain_active()) return;
    if (active)
        propagate_activate();
    else
        propagate_deactivate();
}

// Parent first; each script is created and activated before the next one.
void SceneNode::propagate_activate() {
    if (active_in_hierarchy_ || !active_self_) return;
    active_in_hierarchy_ = true;
    // Counted before the hooks run: a script attached by a hook is woken by attach(), as this node
    // is already marked active. Indexing also survives the list growing.
    const size_t script_total = scripts_.size();
    for (size_t i = 0; i < script_total && active_in_hierarchy_; ++i)
        scripts_[i]->node_became_active();
    // A hook may have moved or switched off children: walk a copy and check each one still
    // belongs here.
    std::vector<SceneNode*> kids;
    kids.reserve(children_.size());
    for (auto& child : children_)
        kids.push_back(child.get());
    for (SceneNode* child : kids) {
        if (!active_in_hierarchy_) break;
        if (child->parent_ == this && child->active_self_) child->propagate_activate();
    }
}

// Parent first too: a script sees its children still active in its on_deactivate.
void SceneNode::propagate_deactivate() {
    if (!active_in_hierarchy_) return;
    // Cleared before the hooks, so a script that one of them attaches here is not woken.
    active_in_hierarchy_ = false;
    const size_t script_total = scripts_.size();
    for (size_t i = 0; i < script_total; ++i)
        scripts_[i]->node_became_inactive();
    std::vector<SceneNode*> kids;
    kids.reserve(children_.size());
    for (auto& child : children_)
        kids.push_back(child.get());
    for (SceneNode* child : kids)
        if (child->parent_ == this) child->propagate_deactivate();
}

// --- hierarchy ----------------------------------------------------------------------------------

SceneNode* SceneNode::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneNode* SceneNode::find_child(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// Takes one name per slash, direct children only at each step. "a/b" looks for a here, then b
// under it; "a/" gives a, and an empty path gives null rather than this node.
SceneNode* SceneNode::find(std::string_view path) const {
    const SceneNode* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        at = at->find_child(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneNode*>(at == this ? nullptr : at);
}

SceneNode* SceneNode::create_child(std::string name) {
    auto owned = std::unique_ptr<SceneNode>(new SceneNode(*scene_, std::move(name)));
    SceneNode* node = owned.get();
    node->parent_ = this;
    children_.push_back(std::move(owned));
    // Woken last, so its hooks find it already linked to its parent.
    if (active_in_hierarchy_) node->propagate_activate();
    return node;
}

bool SceneNode::is_descendant_of(const SceneNode* ancestor) const {
    for (const SceneNode* at = parent_; at; at = at->parent_)
        if (at == ancestor) return true;
    return false;
}

std::unique_ptr<SceneNode> SceneNode::detach() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& owned) { return owned.get() == this; });
    // Relies on the node being in the list its parent_ names. The caller must keep the result,
    // since dropping it destroys this node.
    std::unique_ptr<SceneNode> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return owned;
}

void SceneNode::set_scene_recursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->set_scene_recursive(scene);
}

void SceneNode::set_parent(SceneNode* new_parent, bool keep_world_transform) {
    if (new_parent == parent_) return;
    if (new_parent == this || (new_parent && new_parent->is_descendant_of(this))) {
        Log::error("cannot put '" + name_ + "' under its own descendant '" + new_parent->name_ +
                   "'");
        return;
    }
    // Read before detach(), which clears parent_ and would turn these into local values. Scale is
    // not carried over, so the size in the world can change under a scaled parent.
    const glm::vec3 world_position = position();
    const glm::quat world_rotation = rotation();
    const bool was_active = active_in_hierarchy_;

    std::unique_ptr<SceneNode> owned = detach();
    Scene* target_scene = new_parent ? new_parent->scene_ : scene_;
    if (target_scene != scene_) set_scene_recursive(target_scene);
    parent_ = new_parent;
    (new_parent ? new_parent->children_ : target_scene->roots_).push_back(std::move(owned));

    if (keep_world_transform) {
        // These setters convert through the new parent, so parent_ must already point to it.
        set_position(world_position);
        set_rotation(world_rotation);
    } else {
        // The local values stand, but the world pose may differ, so the version still advances.
        touch_transform();
    }
    // Hooks run only when the effective state changes; a move between two active parents runs
    // none.
    const bool now_active = active_self_ && parent_chain_active();
    if (now_active && !was_active) propagate_activate();
    if (!now_active && was_active) propagate_deactivate();
}

// --- transform ----------------------------------------------------------------------------------

void SceneNode::touch_transform() {
    ++transform_version_;
    ++transform_epoch_;
}

void SceneNode::set_local_position(glm::vec3 position) {
    local_position_ = position;
    touch_transform();
}
void SceneNode::set_local_rotation(glm::quat rotation) {
    // Kept at unit length so that the matrix made from it adds no scale.
    local_rotation_ = glm::normalize(rotation);
    touch_transform();
}
void SceneNode::set_local_scale(glm::vec3 scale) {
    local_scale_ = scale;
    touch_transform();
}
glm::vec3 SceneNode::local_euler_angles() const {
    return euler_from_quat(local_rotation_);
}
void SceneNode::set_local_euler_angles(glm::vec3 degrees) {
    set_local_rotation(quat_from_euler(degrees));
}

const SceneNode::WorldCache& SceneNode::world() const {
    // One counter serves all nodes, so a new parent's stamp cannot match one remembered from the
    // old parent. The first stamp is 1, which leaves 0 to mean no parent.
    static uint64_t next_stamp = 0;
    const WorldCache* parent = parent_ ? &parent_->world() : nullptr;
    const uint64_t parent_stamp = parent ? parent->stamp : 0;
    // The parent was brought up to date first, so a change far above arrives here. If a
    // grandparent moves and gets stamp 21, the parent remembers 17, rebuilds and takes 22, and
    // this node then differs in turn.
    if (world_.own_version == transform_version_ && world_.parent_stamp == parent_stamp)
        return world_;
    // Read from the right: scale, then rotate, then move.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                            glm::mat4_cast(local_rotation_) *
                            glm::scale(glm::mat4(1.0f), local_scale_);
    world_.matrix = parent ? parent->matrix * local : local;
    // Kept apart from the matrix, which has scale mixed in.
    world_.rotation = parent ? parent->rotation * local_rotation_ : local_rotation_;
    world_.own_version = transform_version_;
    world_.parent_stamp = parent_stamp;
    world_.stamp = ++next_stamp;
    world_.has_inverse = false;
    return world_;
}

glm::mat4 SceneNode::world_matrix() const {
    return world().matrix;
}

glm::vec3 SceneNode::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

// From the parent's kept transform: a node that moves every frame need not work out its own
// matrix to be asked which way it faces.
glm::quat SceneNode::rotation() const {
    return parent_ ? parent_->world().rotation * local_rotation_ : local_rotation_;
}

void SceneNode::set_position(glm::vec3 position) {
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 becomes a local x of 2.
    set_local_position(parent_ ? parent_->inverse_transform_point(position) : position);
}

void SceneNode::set_rotation(glm::quat rotation) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 SceneNode::euler_angles() const {
    return euler_from_quat(rotation());
}
void SceneNode::set_euler_angles(glm::vec3 degrees) {
    set_rotation(quat_from_euler(degrees));
}

// One change, not two: what follows the node (bodies, the world transforms kept below it) sees one
// move.
void SceneNode::set_position_and_rotation(glm::vec3 position, glm::quat rotation) {
    if (parent_) {
        const glm::quat parent_rotation = parent_->world().rotation;
        local_position_ = parent_->inverse_transform_point(position);
        local_rotation_ = glm::normalize(glm::inverse(parent_rotation) * rotation);
    } else {
        local_position_ = position;
        local_rotation_ = glm::normalize(rotation);
    }
    touch_transform();
}

glm::vec3 SceneNode::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 SceneNode::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 SceneNode::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 SceneNode::transform_point(glm::vec3 local_point) const {
    return glm::vec3(world_matrix() * glm::vec4(local_point, 1.0f));
}

glm::vec3 SceneNode::inverse_transform_point(glm::vec3 world_point) const {
    const WorldCache& cache = world();
    // Inverted on first need and kept until world() rebuilds the matrix. It needs a nonzero scale
    // on each axis all the way up.
    if (!cache.has_inverse) {
        world_.inverse = glm::inverse(cache.matrix);
        world_.has_inverse = true;
    }
    return glm::vec3(world_.inverse * glm::vec4(world_point, 1.0f));
}

// --- scripts ------------------------------------------------------------------------------------

void SceneNode::attach(std::unique_ptr<Script> owned) {
    Script* script = owned.get();
    script->node_ = this;
    scripts_.push_back(std::move(owned));
    engine().register_script(script);
    // The hook comes last, when the script knows its node and is registered.
    if (active_in_hierarchy_) script->node_became_active();
}

void SceneNode::destroy() {
    engine().destroy(this);
}

// --- Euler angles -------------------------------------------------------------------------------

glm::quat quat_from_euler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Roll about Z applies first, then pitch about X, then yaw about Y. A yaw of 90 turns +Z to
    // +X.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float wrap_degrees(float degrees) {
    // The remainder keeps its sign, so -30 stays -30 and becomes 330 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must come out as 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

glm::vec3 euler_from_quat(glm::quat rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    // This element is minus the sine of the pitch; rounding can push it just past 1, where asin
    // gives no number.
    const float sin_x = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sin_x);
    float y, z;
    // Away from the poles, the cosine of the pitch is a common factor in both arguments and
    // cancels in atan2. The limit is about 89.7 degrees, beyond which that factor is too small to
    // divide out well.
    if (std::abs(sin_x) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Angles of (90, 30, 10) come back as (90, 20, 0), the same rotation.
        z = 0.0f;
    }
    // Pitch comes from asin, so it reads back within 0..90 or 270..360: setting (100, 0, 0)
    // returns about (80, 180, 180).
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
            wrap_degrees(glm::degrees(z))};
}

}  // namespace vk
