#include "scenes/content/surface_looks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "menus/scene_decorations.h"

namespace vk {

namespace {

constexpr float kDashRepeat = 12.0f;    // metres of road for one dash and its gap
constexpr float kChevronRepeat = 4.0f;  // metres of ramp slope per chevron
constexpr float kGroundRepeat = 10.0f;  // metres of yard per ground tile
constexpr float kRailRepeat = 4.0f;     // metres of wall per red and white pair on its top
constexpr float kKerbRepeat = 2.0f;     // metres of kerb per red and white pair
constexpr float kKerbHeight = 0.1f;
constexpr float kPadHeight = 0.08f;
constexpr float kPadMinLength = 10.0f;
constexpr float kArrowRepeat = 3.0f;  // metres of pad per pair of arrows
constexpr float kYardWidth = 24.0f;   // wider ground than this is a yard, not a road

// The level's colour with its brightest channel at full and a third of the way to white: the
// texture brings the shading, so a dark road colour still shows white lines and reads as asphalt
// with a hint of its environment.
Color brightened(Color colour) {
    const float top = std::max({colour.r, colour.g, colour.b});
    if (top <= 0.01f) return kWhite;
    const Color full{colour.r / top, colour.g / top, colour.b / top, 1.0f};
    return full + (kWhite - full) * 0.35f;
}

}  // namespace

Surface surface_of(const PieceData& piece) {
    if (piece.trigger) return Surface::Plain;
    if (piece.tag == kGroundTag) {
        if (piece.shape == MeshShape::Wedge) return Surface::Ramp;
        return std::min(piece.size.x, piece.size.z) > kYardWidth ? Surface::Yard : Surface::Road;
    }
    if (piece.tag == kWallTag) return Surface::Wall;
    return Surface::Plain;
}

SurfaceLook surface_look(Surface surface, const PieceData& piece, int env_num) {
    const glm::vec3 size = piece.size;
    switch (surface) {
        case Surface::Road:
            // Across: the lines sit at the road's edges; along: the dashes keep their length.
            return {"asphalt",
                    {1.0f, std::max(1.0f, std::round(size.z / kDashRepeat))},
                    brightened(piece.colour)};
        case Surface::Yard:
            return {
                "ground_" + std::to_string(std::clamp(env_num, 1, 4)),
                {std::max(1.0f, size.x / kGroundRepeat), std::max(1.0f, size.z / kGroundRepeat)},
                kWhite};
        case Surface::Ramp: {
            const float slope = std::sqrt(size.y * size.y + size.z * size.z);
            return {"ramp_chevrons",
                    {1.0f, std::max(1.0f, std::round(slope / kChevronRepeat))},
                    piece.colour};
        }
        case Surface::Wall: {
            const float length = std::max(size.x, size.z);
            return {"rail", {std::max(1.0f, std::round(length / kRailRepeat)), 1.0f}, kWhite};
        }
        case Surface::Plain:
            break;
    }
    return {"", {1.0f, 1.0f}, piece.colour};
}

void dress_piece(MeshRenderer& renderer, const PieceData& piece, int env_num) {
    renderer.static_geometry = true;
    const SurfaceLook look = surface_look(surface_of(piece), piece, env_num);
    if (look.texture.empty()) return;
    Material* material = renderer.shared_material().get();
    if (!material) return;
    material->set_color(look.tint);
    material->set_main_texture(look.texture);
    material->set_main_texture_scale(look.tiling);
}

void add_edge_kerb(SceneNode& zone, const PieceData& piece) {
    SceneNode* kerb = zone.create_child("kerb");
    kerb->set_local_position({0.0f, (kKerbHeight - piece.size.y) * 0.5f, 0.0f});
    const glm::vec3 size{piece.size.x, kKerbHeight, piece.size.z};
    MeshRenderer* renderer = add_coloured_mesh(*kerb, MeshShape::Box, size, kWhite);
    renderer->static_geometry = true;
    renderer->cast_shadows = false;
    Material* material = renderer->shared_material().get();
    material->set_main_texture("kerb");
    material->set_main_texture_scale({1.0f, std::max(1.0f, std::round(size.z / kKerbRepeat))});
}

void add_ground_below(SceneNode& zone, const PieceData& piece, int env_num) {
    constexpr float kGroundTile = 16.0f;  // metres; seen from high up, bigger than a yard's
    SceneNode* ground = zone.create_child("ground_below");
    // A metre under the zone's top: a falling car meets the zone before it seems to land.
    ground->set_local_position({0.0f, piece.size.y * 0.5f - 1.0f, 0.0f});
    MeshRenderer* renderer =
        add_coloured_mesh(*ground, MeshShape::Plane, {piece.size.x, 1.0f, piece.size.z}, kWhite);
    renderer->cast_shadows = false;
    renderer->receive_shadows = false;
    renderer->static_geometry = true;
    Material* material = renderer->shared_material().get();
    material->set_main_texture("ground_" + std::to_string(std::clamp(env_num, 1, 4)));
    material->set_main_texture_scale(
        {std::max(1.0f, piece.size.x / kGroundTile), std::max(1.0f, piece.size.z / kGroundTile)});
}

void add_booster_pad(SceneNode& booster, glm::vec3 trigger_size) {
    SceneNode* pad = booster.create_child("pad");
    pad->set_local_position({0.0f, (kPadHeight - trigger_size.y) * 0.5f, 0.0f});
    const glm::vec3 size{trigger_size.x, kPadHeight, std::max(trigger_size.z, kPadMinLength)};
    MeshRenderer* renderer = add_coloured_mesh(*pad, MeshShape::Box, size, kWhite);
    renderer->cast_shadows = false;
    Material* material = renderer->shared_material().get();
    material->set_main_texture("booster_arrows");
    material->set_main_texture_scale({1.0f, std::max(1.0f, std::round(size.z / kArrowRepeat))});
    material->set_float("_Brightness", 0.6f);  // it glows, even in a shadow
    // The arrows run forward, the way the pad throws the car.
    auto* scroller = pad->add_script<UVScroller_C>();
    scroller->scrollSpeed = 1.2f;
    scroller->MainoffsetY = 1.0f;
}

}  // namespace vk
