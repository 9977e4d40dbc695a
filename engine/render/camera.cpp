/*
 * Turns a camera's node and lens fields into matrices, finds the cameras that render, and runs the
 * draw pass over them. render_cameras takes its depth-sorted list from all_active and raises each
 * camera's hooks around the draw callback. The lookups without an engine argument ask
 * Engine::current() and come back empty when no engine runs.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/render/view_space.h"

namespace vk {

const HandlerTable& Camera::handler_table() {
    static const HandlerTable table("Camera", {});
    return table;
}

bool Camera::draws_layer(int layer) const {
    // Shifting a 32-bit mask by a negative count or by 32 and more is undefined, so such layers
    // count as not drawn. With mask 0x5, layers 0 and 2 pass and layer 1 does not.
    if (layer < 0 || layer > 31) return false;
    return (culling_mask >> layer) & 1u;
}

glm::mat4 Camera::view_matrix() const {
    // The node's scale does not stretch the view.
    const glm::mat4 camera_to_world =
        glm::translate(glm::mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    return glm::inverse(camera_to_world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
    float fov = field_of_view;
    if (!std::isfinite(fov)) fov = 60.0f;
    // std::clamp lets a NaN through, which is why the finite check comes first.
    fov = std::clamp(fov, 1.0f, 179.0f);
    // Near is settled before far, because far is tested against it: near 0.3 with far 0.2 gives a
    // far of 1000.3.
    float near = std::isfinite(near_clip) && near_clip > 0.0f ? near_clip : 0.01f;
    float far = std::isfinite(far_clip) && far_clip > near ? far_clip : near + 1000.0f;
    return perspective_to_clip(glm::radians(fov), aspect, near, far);
}

std::vector<Camera*> Camera::all_active(const Engine& engine) {
    std::vector<Camera*> cameras;
    for (Camera* camera : engine.find_scripts<Camera>())
        if (camera->is_rendering()) cameras.push_back(camera);
    // A depth that is not a number sorts as 0, so the order stays well defined.
    auto key = [](const Camera* camera) {
        return std::isfinite(camera->depth) ? camera->depth : 0.0f;
    };
    // The stable sort leaves equal depths in the order find_scripts gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [&](const Camera* a, const Camera* b) { return key(a) < key(b); });
    return cameras;
}

std::vector<Camera*> Camera::all_active() {
    Engine* running = Engine::current();
    return running ? all_active(*running) : std::vector<Camera*>{};
}

Camera* Camera::main() {
    Engine* running = Engine::current();
    if (!running) return nullptr;
    for (SceneNode* node : running->find_all_with_tag(kMainCameraTag))
        for (Camera* camera : node->get_scripts<Camera>())
            if (camera->is_rendering()) return camera;
    return nullptr;
}

SceneNode* Camera::main_node() {
    if (Camera* camera = main()) return &camera->node();
    Engine* running = Engine::current();
    return running ? running->find_with_tag(kMainCameraTag) : nullptr;
}

void render_cameras(Engine& engine, const std::function<void(Camera&)>& draw) {
    // The Refs are taken before any hook runs, since a hook may destroy a camera further down the
    // list; the loop tests each one again before use.
    std::vector<Ref<Camera>> order;
    for (Camera* camera : Camera::all_active(engine))
        order.emplace_back(camera);
    for (const Ref<Camera>& camera : order) {
        if (!camera || !camera->is_rendering()) continue;
        camera->before_render.raise();
        // before_render may have destroyed or disabled the camera, and calling an empty
        // std::function would throw.
        if (draw && camera && camera->is_rendering()) draw(*camera);
        // Raised even when before_render switched the camera off, so what it changed is put back.
        if (camera) camera->after_render.raise();
    }
}

}  // namespace vk
