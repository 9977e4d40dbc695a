#include "scenes/content/time_gate_look.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "menus/scene_decorations.h"

namespace vk {

namespace {

constexpr float kPostWidth = 0.6f;
constexpr float kPostGap = 0.5f;      // between the zone's edge and the post: clear of the road
constexpr float kBannerDepth = 0.1f;  // a sheet: a view coming down from a jump slips past its edge
constexpr float kStripeHeight = 0.04f;
constexpr float kStripeLength = 0.8f;
constexpr float kMarkWidth = 1.3f;        // one triangle of the mark, along the banner
constexpr float kMarkHalfHeight = 0.74f;  // of one triangle, above and below its tip
constexpr float kMarkDepth = 0.05f;

MeshRenderer* gate_part(SceneNode& parent, const std::string& name, glm::vec3 at, MeshShape shape,
                        glm::vec3 size, Color colour) {
    SceneNode* node = parent.create_child(name);
    node->set_local_position(at);
    MeshRenderer* renderer = add_coloured_mesh(*node, shape, size, colour);
    renderer->static_geometry = true;
    // A little light of its own: the colour still reads at dusk and in a canyon's haze.
    renderer->shared_material()->set_float("_Brightness", 0.3f);
    return renderer;
}

// One triangle of the mark, pointing along `direction` (+1 right, -1 left as the driver sees it),
// from two wedges: each a right triangle seen from its side, the lower one upside down.
void add_mark_triangle(SceneNode& gate, int index, glm::vec3 centre, float direction) {
    // The wedge's high end (+Z) is the triangle's base, behind its tip.
    const glm::quat upper = glm::angleAxis(glm::radians(-90.0f * direction), glm::vec3(0, 1, 0));
    const glm::quat lower = glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)) * upper;
    const glm::vec3 size{kMarkDepth, kMarkHalfHeight, kMarkWidth};
    for (const bool top : {true, false}) {
        const std::string name = "mark_" + std::to_string(index) + (top ? "_top" : "_bottom");
        const glm::vec3 at = centre + glm::vec3(0, (top ? 0.5f : -0.5f) * kMarkHalfHeight, 0);
        MeshRenderer* part = gate_part(gate, name, at, MeshShape::Wedge, size, kWhite);
        part->node().set_local_rotation(top ? upper : lower);
        part->cast_shadows = false;
        part->shared_material()->set_float("_Brightness", 0.5f);  // reads in the banner's shade
    }
}

}  // namespace

bool is_time_gate(const PieceData& piece) {
    return piece.trigger && (piece.tag == "time1" || piece.tag == "time2");
}

Color time_gate_colour(bool fast) {
    return fast ? color_from_rgba8(255, 64, 184) : color_from_rgba8(48, 140, 255);
}

void add_time_gate(SceneNode& zone, const PieceData& piece) {
    const bool fast = piece.tag == "time2";
    const Color colour = time_gate_colour(fast);
    SceneNode* gate = zone.create_child(fast ? "fast_clock_gate" : "normal_clock_gate");
    // The zone stands on the road: its bottom face is the road's top.
    gate->set_local_position({0.0f, -piece.size.y * 0.5f, 0.0f});

    const float top = kGateBannerBottom + kGateBannerHeight;
    const float post_x = piece.size.x * 0.5f + kPostGap + kPostWidth * 0.5f;
    for (const float side : {-1.0f, 1.0f})
        gate_part(*gate, side < 0 ? "post_left" : "post_right", {side * post_x, top * 0.5f, 0.0f},
                  MeshShape::Box, {kPostWidth, top, kPostWidth}, colour);
    const float banner_y = kGateBannerBottom + kGateBannerHeight * 0.5f;
    gate_part(*gate, "banner", {0.0f, banner_y, 0.0f}, MeshShape::Box,
              {post_x * 2.0f + kPostWidth, kGateBannerHeight, kBannerDepth}, colour);
    // A painted line across the road where the clock changes.
    MeshRenderer* stripe =
        gate_part(*gate, "stripe", {0.0f, kStripeHeight * 0.5f, 0.0f}, MeshShape::Box,
                  {piece.size.x, kStripeHeight, kStripeLength}, colour);
    stripe->cast_shadows = false;

    // The mark faces the driver coming in (-Z side): two triangles, tip to base, pointing right
    // (fast forward) on the pink gate and left (rewind) on the blue one.
    const float direction = fast ? 1.0f : -1.0f;
    const float z = -(kBannerDepth + kMarkDepth) * 0.5f - 0.01f;
    for (int i = 0; i < 2; ++i) {
        const float x = (i - 0.5f) * kMarkWidth * direction;
        add_mark_triangle(*gate, i, {x, banner_y, z}, direction);
    }
}

}  // namespace vk
