/*
 * Keeps a camera above the car and switches the scene's fog around that camera's own drawing. The
 * fog works through two camera events hooked before the first frame, the placing through the
 * update after each frame.
 */
#include "race/minimap_cam_script.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"

namespace vk {

void Minimap_Cam_Script::before_first_frame() {
    // Read before the hooks go in, because the after-render hook writes this value back.
    doWeHaveFogInScene = RenderSettings::current().fog;
    hook_camera();
}

void Minimap_Cam_Script::hook_camera() {
    Camera* camera = node().get_script<Camera>();
    if (!camera) return;
    hooked_ = camera;
    before_token_ =
        camera->before_render.subscribe([] { RenderSettings::current().fog = false; }, this);
    after_token_ = camera->after_render.subscribe(
        [this] { RenderSettings::current().fog = doWeHaveFogInScene; }, this);
}

void Minimap_Cam_Script::on_destroy() {
    // The camera may be gone before this script, and then there is nothing to unsubscribe from.
    if (Camera* camera = hooked_.get()) {
        camera->before_render.unsubscribe(before_token_);
        camera->after_render.unsubscribe(after_token_);
    }
}

void Minimap_Cam_Script::after_every_frame() {
    if (!engine().draws_frames()) return;
    if (!player_obj) player_obj = engine().find_with_tag("car");
    if (player_obj) follow(*player_obj);
}

void Minimap_Cam_Script::follow(const SceneNode& player) {
    // The heading from the nose laid flat: a car rolled on its roof still heads the same way.
    const glm::vec3 nose = player.forward();
    // A nose of (1, 0, 0) gives a yaw of 90 degrees; below 0.1 of flat length the direction is too
    // weak to trust.
    if (std::hypot(nose.x, nose.z) > 0.1f) yaw_ = glm::degrees(std::atan2(nose.x, nose.z));
    const glm::vec3 at = player.position();
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return;
    node().set_position(at + glm::vec3(0.0f, kHeight, 0.0f));
    node().set_euler_angles({90.0f, yaw_, 0.0f});
}

}  // namespace vk
