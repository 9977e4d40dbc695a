/*
 * Draws the track's surroundings and sets its light, fog and sky. Meshes get their look through
 * material() and shape(), with prop() adding a scene node for free-standing pieces. Nothing here
 * adds a collider, so positions and sizes can change without altering how the car drives, though
 * road paint and gates must still match the solid pieces and zones they dress.
 */
#include "scenes/car_lab_scenery.h"

#include <cmath>
#include <memory>

#include <glm/gtx/quaternion.hpp>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene.h"

namespace vk {

namespace {

std::shared_ptr<Material> material(const char* name, Color color, const char* texture = "",
                                   glm::vec2 tiling = glm::vec2(1.0f)) {
    auto made = std::make_shared<Material>(name);
    made->set_color(color);
    // The tiling takes effect only together with a texture. The pointer is read here, so it must
    // not be null.
    if (*texture) {
        made->set_main_texture(texture);
        made->set_main_texture_scale(tiling);
    }
    return made;
}

// Returns the renderer so that callers can go on to switch its shadows off. The material is
// shared, not copied: nodes given the same one change together if it is edited.
MeshRenderer* shape(SceneNode& node, MeshShape kind, glm::vec3 size,
                    std::shared_ptr<Material> paint) {
    auto* renderer = node.add_script<MeshRenderer>();
    renderer->shape = kind;
    renderer->size = size;
    renderer->set_shared_material(std::move(paint));
    return renderer;
}

SceneNode* prop(Scene& scene, const char* name, glm::vec3 at, MeshShape kind, glm::vec3 size,
                std::shared_ptr<Material> paint) {
    SceneNode* node = scene.create_node(name);
    node->set_position(at);
    shape(*node, kind, size, std::move(paint));
    return node;
}

}  // namespace

void paint_road_piece(SceneNode& piece, glm::vec3 size, TrackPaint paint) {
    if (paint == TrackPaint::Ramp) {
        // Hazard chevrons: the ramp reads as a ramp from the far end of the run-up.
        shape(piece, MeshShape::Box, size,
              material("ramp", color_from_rgba8(255, 206, 40), "stripes", {2.0f, 4.0f}));
        // Returning here leaves the ramp without a centre line.
        return;
    }
    shape(piece, MeshShape::Box, size, material("asphalt", color_from_rgba8(72, 76, 84)));
    // A dashed centre line down the length of the piece.
    static const auto line = material("road_line", color_from_rgba8(240, 240, 232));
    // Dash centres keep 2 m from both ends, so a 3 m dash stops half a metre short of the edge.
    // The 108 m run-up gets 13 dashes, from z = -52 to 44; a piece of 4 m or less gets none.
    for (float z = -size.z * 0.5f + 2.0f; z < size.z * 0.5f - 2.0f; z += 8.0f) {
        SceneNode* dash = piece.create_child("road_dash");
        // Half the dash's 0.02 m thickness lifts it to rest on the road, so its top never shares a
        // plane with the asphalt and flickers.
        dash->set_local_position({0.0f, size.y * 0.5f + 0.01f, z});
        shape(*dash, MeshShape::Box, {0.25f, 0.02f, 3.0f}, line);
        dash->get_script<MeshRenderer>()->cast_shadows = false;
    }
}

void add_gate(Scene& scene, const char* name, glm::vec3 foot, float width, float height,
              bool finish) {
    const Color frame_color =
        finish ? color_from_rgba8(250, 250, 250) : color_from_rgba8(20, 190, 240);
    auto frame = material("gate_frame", frame_color);
    // A checkpoint's banner reuses the frame material; only the finish needs one of its own.
    auto banner = finish ? material("finish_banner", kWhite, "checker", {12.0f, 1.0f}) : frame;
    auto curtain = material(
        "gate_curtain", finish ? Color(0.3f, 1.0f, 0.45f, 0.16f) : Color(0.15f, 0.8f, 1.0f, 0.16f));

    SceneNode* gate = scene.create_node(name);
    gate->set_position(foot);
    for (float side : {-1.0f, 1.0f}) {
        SceneNode* post = gate->create_child("gate_post");
        // The posts stand just outside the opening: for a width of 12 their centres are at ±6.4,
        // and with a 0.6 m thickness the inner faces are at ±6.1.
        post->set_local_position({side * (width * 0.5f + 0.4f), height * 0.5f, 0.0f});
        shape(*post, MeshShape::Cylinder, {0.6f, height, 0.6f}, frame);
    }
    SceneNode* top = gate->create_child("gate_banner");
    top->set_local_position({0.0f, height, 0.0f});
    // The extra 1.6 m carries the banner 0.8 m past the opening on each side, covering the posts,
    // which end 0.7 m out.
    shape(*top, MeshShape::Box, {width + 1.6f, 1.2f, 0.5f}, banner);
    SceneNode* veil = gate->create_child("gate_curtain");
    veil->set_local_position({0.0f, height * 0.5f, 0.0f});
    shape(*veil, MeshShape::Box, {width, height, 0.05f}, curtain)->cast_shadows = false;
    if (finish) {
        SceneNode* line = gate->create_child("finish_line");
        // Raised slightly to stay clear of the road surface. The strip is 2 m deep and centred 1 m
        // on, so it begins at the gate's own plane.
        line->set_local_position({0.0f, 0.02f, 1.0f});
        shape(*line, MeshShape::Plane, {width, 1.0f, 2.0f},
              material("finish_line", kWhite, "checker", {15.0f, 1.0f}))
            ->cast_shadows = false;
    }
}

// Expects gap_start < gap_end < 700; otherwise the water or the far grass would get a zero or
// negative length.
void add_car_lab_surroundings(Scene& scene, float gap_start, float gap_end) {
    const auto grass = material("grass", color_from_rgba8(104, 160, 74));
    const float far = 700.0f;
    // Grass up to the gap and on from it, its top just under the road.
    const float before = (gap_start + far);
    // With a gap start of 68 the box is 768 long and centred at z = -316, so it reaches from -700
    // to exactly 68. Its top is at -1.05 + 1 = -0.05, which keeps it from flickering against the
    // road at 0.
    prop(scene, "grass_before", {0.0f, -1.05f, gap_start - before * 0.5f}, MeshShape::Box,
         {2.0f * far, 2.0f, before}, grass);
    const float after = far - gap_end;
    prop(scene, "grass_after", {0.0f, -1.05f, gap_end + after * 0.5f}, MeshShape::Box,
         {2.0f * far, 2.0f, after}, grass);
    prop(scene, "gap_water", {0.0f, -3.0f, (gap_start + gap_end) * 0.5f}, MeshShape::Plane,
         {2.0f * far, 1.0f, gap_end - gap_start},
         material("water", color_from_rgba8(52, 128, 196)));

    // Trees along both sides, placed by a fixed pattern so every run looks the same.
    const auto bark = material("bark", color_from_rgba8(110, 78, 52));
    const auto leaves = material("leaves", color_from_rgba8(52, 140, 70));
    const auto leaves_light = material("leaves_light", color_from_rgba8(92, 168, 64));
    for (int i = 0; i < 28; ++i) {
        // Even trees go to the left, odd ones to the right.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -40.0f + i * 9.5f;
        const float x = side * (16.0f + std::fmod(i * 7.3f, 22.0f)) + (z > gap_end ? 18.0f : 0.0f);
        // With the gap at 68 to 82 this drops z = 64.5, 74 and 83.5, leaving 25 of the 28 trees.
        if (z > gap_start - 6.0f && z < gap_end + 6.0f) continue;  // the gap stays open
        const float height = 3.0f + std::fmod(i * 1.7f, 2.5f);
        SceneNode* tree = scene.create_node("tree");
        tree->set_position({x, 0.0f, z});
        SceneNode* trunk = tree->create_child("trunk");
        trunk->set_local_position({0.0f, height * 0.5f, 0.0f});
        shape(*trunk, MeshShape::Cylinder, {0.5f, height, 0.5f}, bark);
        SceneNode* crown = tree->create_child("crown");
        // The crown's centre is 1.2 m above the trunk's top and its radius at least 1.8 m, so the
        // trunk always ends inside it.
        crown->set_local_position({0.0f, height + 1.2f, 0.0f});
        shape(*crown, MeshShape::Sphere, glm::vec3(3.6f + std::fmod(i * 0.9f, 1.5f)),
              i % 3 == 0 ? leaves_light : leaves);
    }

    // Hills far off, half sunk, for a skyline the fog softens.
    const auto hill = material("hill", color_from_rgba8(86, 150, 92));
    const glm::vec3 hills[] = {{-260, -40, 180}, {-180, -60, 420}, {40, -70, 520},
                               {260, -50, 360},  {300, -45, 60},   {-320, -55, -60}};
    // Paired with hills by index, so both arrays must stay the same length. The first hill is 180
    // across with its centre at y = -40, so its crest stands at 50.
    const float hill_sizes[] = {180, 240, 260, 220, 170, 200};
    for (size_t i = 0; i < std::size(hills); ++i)
        prop(scene, "hill", hills[i], MeshShape::Sphere, glm::vec3(hill_sizes[i]), hill)
            ->get_script<MeshRenderer>()
            ->cast_shadows = false;

    // An afternoon sun over the left shoulder of a car on the run-up.
    SceneNode* sun = scene.create_node("sun");
    // Turns the node's +Z axis onto the direction the light travels: down, forward and towards +X.
    // The rotation is defined for unit vectors, hence the normalize.
    sun->set_rotation(
        glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(glm::vec3(0.5f, -0.7f, 0.55f))));
    auto* light = sun->add_script<Light>();
    light->color = color_from_rgba8(255, 244, 226);
    light->intensity = 0.85f;
    light->shadow_strength = 0.8f;

    RenderSettings& look = scene.render_settings;
    // One colour serves the fog, the horizon and the sky's lower half, so distant ground fades
    // into the sky without a visible seam.
    const Color haze = color_from_rgba8(186, 214, 236);
    look.fog = true;
    look.fog_mode = FogMode::Linear;
    look.fog_start = 60.0f;
    // Linear fog is half strength midway, at 290 m.
    look.fog_end = 520.0f;
    look.fog_color = haze;
    look.ambient_light = color_from_rgba8(112, 122, 142);
    auto sky = std::make_shared<Material>("car_lab_sky", "Skybox/Gradient");
    sky->set_color("_TopColor", color_from_rgba8(58, 122, 224));
    sky->set_color("_HorizonColor", haze);
    sky->set_color("_BottomColor", haze);
    sky->set_float("_Clouds", 0.5f);
    look.sky_material = sky;
}

}  // namespace vk
