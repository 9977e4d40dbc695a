#include "scenes/race_cameras.h"

#include <memory>

#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/render/camera_in_rect.h"
#include "engine/render/camera_shake.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "race/chase_camera.h"
#include "race/minimap_cam_script.h"
#include "race/shake_camera.h"
#include "race/shake_on_impacts.h"
#include "race/slow_motion.h"
#include "scenes/ui_build.h"

namespace vk {

namespace {

// A flat chevron pointing along +Z, drawn only by the minimap: the player on the map.
void build_heading_marker(SceneNode& minimap) {
    SceneNode* marker = minimap.create_child("minimap_marker");
    // The camera looks down with the heading at its top: 150 ahead of it is 20 above the car,
    // and turned back flat the marker's +Z is the heading.
    marker->set_local_position({0.0f, 0.0f, Minimap_Cam_Script::kHeight - 20.0f});
    marker->set_local_euler_angles({-90.0f, 0.0f, 0.0f});
    auto paint = std::make_shared<Material>();
    paint->set_color({1.0f, 0.82f, 0.1f, 1.0f});
    paint->set_float("_Brightness", 1.5f);
    for (const float side : {-1.0f, 1.0f}) {
        SceneNode* arm = marker->create_child(side < 0 ? "marker_left" : "marker_right");
        arm->set_layer(layers::Minimap);
        arm->set_local_position({side * 2.2f, 0.0f, 0.0f});
        arm->set_local_euler_angles({0.0f, -side * 32.0f, 0.0f});
        auto* shape = arm->add_script<MeshRenderer>();
        shape->size = {2.2f, 0.5f, 10.0f};
        shape->cast_shadows = false;
        shape->receive_shadows = false;
        shape->set_shared_material(paint);
    }
}

// The map's slot in the HUD, on the left under the item buttons, clear of the touch pedals and the
// air-time panel, with a light frame round it so it reads as a map over any ground.
SceneNode* build_map_slot(SceneNode& hud) {
    constexpr glm::vec2 kAt{24.0f, -270.0f}, kSize{216.0f, 216.0f};
    constexpr float kBorder = 3.0f;
    constexpr Color kFrame{0.95f, 0.95f, 0.9f, 1.0f};
    SceneNode* slot = ui_node(&hud, "minimap_slot", anchor::top_left, kAt, kSize);
    const struct {
        const char* name;
        glm::vec2 at, size;
    } edges[] = {
        {"frame_top", kAt + glm::vec2(-kBorder, kBorder), {kSize.x + 2 * kBorder, kBorder}},
        {"frame_bottom", kAt + glm::vec2(-kBorder, -kSize.y), {kSize.x + 2 * kBorder, kBorder}},
        {"frame_left", kAt + glm::vec2(-kBorder, 0.0f), {kBorder, kSize.y}},
        {"frame_right", kAt + glm::vec2(kSize.x, 0.0f), {kBorder, kSize.y}},
    };
    for (const auto& edge : edges)
        ui_panel(&hud, edge.name, anchor::top_left, edge.at, edge.size, kFrame)->raycast_target =
            false;
    return slot;
}

SceneNode* build_minimap(Scene& scene, SceneNode& hud) {
    SceneNode* node = scene.create_node("minimap_camera");
    auto* camera = node->add_script<Camera>();
    camera->depth = 1.0f;           // over the main view
    camera->field_of_view = 32.0f;  // some 100 metres of road across
    camera->near_clip = 20.0f;
    camera->far_clip = 400.0f;
    camera->clear = CameraClear::SolidColor;
    camera->clear_color = {0.13f, 0.16f, 0.14f, 1.0f};
    camera->viewport = {0.02f, 0.3f, 0.17f, 0.3f};  // till the HUD's slot places it
    camera->shadows = false;
    // Roads, ramps and cars make the map; the scenery around them would only cost frame time.
    camera->culling_mask = layer_bit(layers::Ground) | layer_bit(layers::Car) |
                           layer_bit(layers::Wreck) | layer_bit(layers::Minimap);
    node->add_script<Minimap_Cam_Script>();
    node->add_script<CameraInRect>()->area = build_map_slot(hud);
    build_heading_marker(*node);

    return node;
}

}  // namespace

SceneNode* build_chase_camera(Scene& scene) {
    SceneNode* node = scene.create_node("chase_camera");
    ChaseCamera::set_up_lens(*node->add_script<Camera>());
    node->add_script<ChaseCamera>();
    return node;
}

SceneNode* build_race_cameras(Scene& scene, SceneNode& sound_player, SceneNode& hud) {
    build_chase_camera(scene);
    SceneNode* view = scene.create_node("race_camera");
    auto* shaker = view->add_script<shake_Camera>();
    SceneNode* shaking = view->create_child("shaking_cam");
    shaking->add_script<CameraShake>();
    shaking->set_active(false);
    shaker->shakingCam = shaking;
    sound_player.add_script<shake_on_impacts>()->camera = view;

    scene.create_node("slow_motion")->add_script<SlowMotion>();
    return build_minimap(scene, hud);
}

}  // namespace vk
