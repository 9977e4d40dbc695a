/*
 * Builds a chequered start arch with a flag at a nominal size, then fits it to the level just
 * before the first frame. build_start_arch makes the parts around the arch's own origin;
 * start_arch_fit later finds the start, measures the road with downward rays, moves and turns the
 * arch, spreads the posts and stretches the crossbar. The two halves share the child names
 * "post_left", "post_right" and "crossbar" and the value nominal_span, so these must match.
 */
#include "scenes/start_arch.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "race/level_scripts.h"

namespace vk {

namespace {

constexpr float kPostWidth = 0.7f;
constexpr float kPostGap = 0.6f;  // between the road's edge and a post
constexpr float kBarCell = 0.8f;  // the crossbar's squares
constexpr int kBarRows = 2;
constexpr float kBarDepth = 0.1f;
constexpr int kFlagColumns = 6;
constexpr int kFlagRows = 4;
constexpr float kFlagCell = 0.5f;
constexpr float kFlagRipple = 0.12f;  // metres the cloth folds towards and away from the car
// The probe step is also the error in the measured edge. It stays below kPostGap so that a post
// still clears the road.
constexpr float kRoadProbeStep = 0.5f;
constexpr float kRoadProbeReach = 20.0f;

const Color kFlagBlack{0.07f, 0.07f, 0.08f, 1.0f};
const Color kFlagWhite{0.96f, 0.96f, 0.95f, 1.0f};
const Color kPostRed{0.84f, 0.14f, 0.16f, 1.0f};

// One material a colour across the arch and its flag: its many squares draw as a few instanced
// draws.
struct ArchPaint {
    // The renderers hold shared pointers to these materials, so the paint object itself can go
    // once the arch is built.
    std::shared_ptr<Material> black = paint(kFlagBlack);
    std::shared_ptr<Material> white = paint(kFlagWhite);
    std::shared_ptr<Material> red = paint(kPostRed);

    static std::shared_ptr<Material> paint(Color colour) {
        auto material = std::make_shared<Material>("start arch paint");
        material->set_color(colour);
        return material;
    }
    const std::shared_ptr<Material>& chequer(bool light) const { return light ? white : black; }
};

MeshRenderer* arch_part(SceneNode& parent, const std::string& name, glm::vec3 at, MeshShape shape,
                        glm::vec3 size, std::shared_ptr<Material> material) {
    SceneNode* node = parent.create_child(name);
    node->set_local_position(at);
    auto* renderer = node->add_script<MeshRenderer>();
    renderer->shape = shape;
    renderer->size = size;
    renderer->set_shared_material(std::move(material));
    return renderer;
}

// The road's top under `at` (within a few metres), or nothing.
bool road_under(const PhysicsWorld& world, glm::vec3 at, RaycastHit& hit) {
    // The ray starts 3 above the point and is 8 long, so it finds ground from 3 above to 5 below.
    // Only the Ground layer counts, which keeps cars and props from passing as road.
    return world.raycast(at + glm::vec3(0, 3, 0), {0, -1, 0}, 8.0f, hit, layer_bit(layers::Ground));
}

void add_flag(SceneNode& flag, const ArchPaint& paint) {
    // The cloth hangs from the flag's pivot, folded a little so it reads as cloth, not a card.
    arch_part(flag, "flag_pole", {0, 0.05f, 0}, MeshShape::Box,
              {kFlagColumns * kFlagCell + 0.4f, 0.1f, 0.1f}, paint.black);
    // Columns are centred on the pivot, with x from -1.25 to 1.25, and rows hang below it, with y
    // from -0.25 to -1.75. The fold shifts whole columns in depth: column 0 stays at 0, column 1
    // moves about 0.116 and column 3 about -0.083.
    for (int column = 0; column < kFlagColumns; ++column) {
        const float x = (column - (kFlagColumns - 1) * 0.5f) * kFlagCell;
        const float fold = kFlagRipple * std::sin(column * 1.3f);
        for (int row = 0; row < kFlagRows; ++row) {
            const float y = -(row + 0.5f) * kFlagCell;
            MeshRenderer* cell = arch_part(
                flag, "flag_" + std::to_string(column) + "_" + std::to_string(row), {x, y, fold},
                MeshShape::Box, {kFlagCell, kFlagCell, 0.04f}, paint.chequer((column + row) % 2));
            cell->cast_shadows = false;
        }
    }
}

// Whoever holds the flag fires the "wave" trigger, which works from any state; the way back to
// idle has no condition to meet. Both tracks begin and end at 0 degrees, with the last key at the
// clip's length of 0.9, so the flag does not jump when a wave starts or ends. Change the length
// and the last keys together.
void add_wave(SceneNode& flag) {
    auto* animator = flag.add_script<Animator>();
    AnimationClip idle;
    idle.name = "idle";
    idle.loop = true;
    AnimationClip wave;
    wave.name = "wave";
    wave.length = 0.9f;
    wave.add_track(
        TrackProperty::EulerZ,
        AnimationCurve(
            {{0.0f, 0.0f}, {0.225f, 14.0f}, {0.45f, -14.0f}, {0.675f, 10.0f}, {0.9f, 0.0f}}));
    wave.add_track(TrackProperty::EulerX,
                   AnimationCurve({{0.0f, 0.0f}, {0.3f, -12.0f}, {0.6f, 8.0f}, {0.9f, 0.0f}}));
    animator->add_state("idle", idle);
    animator->add_state("wave", wave);
    animator->add_transition(
        {std::string(Animator::kAnyState), "wave", {AnimatorCondition::trigger("wave")}});
    animator->add_transition({"wave", "idle", {}, true});
    // The flag waves over the start, in real time: the game may still be paused then.
    animator->update_mode = AnimatorUpdateMode::RealTime;
}

}  // namespace

const HandlerTable& start_arch_fit::handler_table() {
    static const HandlerTable table("start_arch_fit");
    return table;
}

// Needs the node tagged "Car_Level", its start position and the road's ground to be in place by
// now. If the level, its script or the start is missing, the whole arch is switched off.
void start_arch_fit::before_first_frame() {
    SceneNode* level = find_with_tag("Car_Level");
    auto* script = level ? level->get_script<Vehicle_LevelScript>() : nullptr;
    const SceneNode* start = script ? script->player_start_pos.get() : nullptr;
    if (!start) {
        node().set_active(false);  // no level, no start: nothing to stand over
        return;
    }
    glm::vec3 forward = start->forward();
    forward.y = 0.0f;
    // A start that points straight up or down has no level direction left, and normalising a zero
    // vector would give NaN, so +z is used instead.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    glm::vec3 at = start->position() + forward * ahead;

    const PhysicsWorld& world = node().scene().physics();
    RaycastHit hit;
    // Stays at this minimum if no road is found.
    float half = narrowest_half;
    if (road_under(world, at, hit)) {
        // Read the height before probing sideways: the loops below reuse hit, and they cast from
        // this corrected point.
        at.y = hit.point.y;
        // Out to each side until the road ends: the posts stand just beyond its edges.
        float edges[2] = {0.0f, 0.0f};
        for (int side = 0; side < 2; ++side) {
            const glm::vec3 way = right * (side ? 1.0f : -1.0f);
            float x = 0.0f;
            // x is the last distance that still hit road. With an edge at 5.2 the probe at 5.0
            // hits and the one at 5.5 misses, so x is 5.0; the post's inner face then stands at
            // 5.6 or further out. A gap in the road ends the search early, and x goes no further
            // than 20.
            while (x < kRoadProbeReach && road_under(world, at + way * (x + kRoadProbeStep), hit))
                x += kRoadProbeStep;
            edges[side] = x;
        }
        // The wider side sets both, so the arch stays centred on the start even where the road is
        // not.
        half = std::max({narrowest_half, edges[0], edges[1]});
    } else {
        at.y -= 1.0f;  // the start stands the car just above its road
    }
    node().set_position(at);
    // This yaw turns the arch's local z to forward and its local x to right, so the widths
    // measured along right can be used as local x below.
    node().set_rotation(glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0)));

    // The post's centre, half a post beyond the gap: a half width of 6 gives 6 + 0.6 + 0.35 =
    // 6.95.
    const float post_x = half + kPostGap + kPostWidth * 0.5f;
    if (SceneNode* post = node().find_child("post_left")) {
        const glm::vec3 p = post->local_position();
        post->set_local_position({-post_x, p.y, p.z});
    }
    if (SceneNode* post = node().find_child("post_right")) {
        const glm::vec3 p = post->local_position();
        post->set_local_position({post_x, p.y, p.z});
    }
    if (SceneNode* bar = node().find_child("crossbar"))
        bar->set_local_scale({(post_x * 2.0f + kPostWidth) / nominal_span, 1.0f, 1.0f});
}

// Returns the flag rather than the arch, so the caller can set off its wave.
SceneNode* build_start_arch(Scene& scene) {
    SceneNode* arch = scene.create_node("start_arch");
    auto* fit = arch->add_script<start_arch_fit>();
    const ArchPaint paint;
    // The posts reach the top of the bar and are centred at half that height, which puts their
    // feet at the arch's y of 0.
    const float top = kStartArchBarBottom + kBarRows * kBarCell;
    for (const float side : {-1.0f, 1.0f})
        arch_part(*arch, side < 0 ? "post_left" : "post_right",
                  {side * fit->nominal_span * 0.5f, top * 0.5f, 0.0f}, MeshShape::Box,
                  {kPostWidth, top, kPostWidth}, paint.red);
    SceneNode* bar = arch->create_child("crossbar");
    // Rounding down and then dividing the span by the count makes the squares fill it exactly: a
    // span of 10 would give 12 squares about 0.83 wide, not 12.5 of 0.8. The bar's pivot is at its
    // middle, so the later stretch in x keeps it centred and only widens the squares.
    const int cells = static_cast<int>(fit->nominal_span / kBarCell);
    const float cell = fit->nominal_span / cells;
    for (int row = 0; row < kBarRows; ++row)
        for (int i = 0; i < cells; ++i)
            arch_part(*bar, "bar_" + std::to_string(row) + "_" + std::to_string(i),
                      {(i + 0.5f) * cell - fit->nominal_span * 0.5f,
                       kStartArchBarBottom + (row + 0.5f) * kBarCell, 0.0f},
                      MeshShape::Box, {cell, kBarCell, kBarDepth}, paint.chequer((i + row) % 2));

    // The flag hangs from the crossbar's middle, on the side the car looks at.
    SceneNode* flag = arch->create_child("racing_Flag");
    // The flag is a child of the arch, not of the crossbar, so stretching the bar does not distort
    // it. The 0.1 drop puts the top of its pole level with the bar's underside.
    flag->set_local_position({0.0f, kStartArchBarBottom - 0.1f, -0.4f});
    add_flag(*flag, paint);
    add_wave(*flag);
    return flag;
}

}  // namespace vk
