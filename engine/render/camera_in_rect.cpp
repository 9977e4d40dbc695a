/*
 * Subscribes fit to the camera's before_render on creation and unsubscribes on destruction;
 * without a camera on the node, both later steps do nothing.
 */
#include "engine/render/camera_in_rect.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vk {

void CameraInRect::on_create() {
    Camera* camera = node().get_script<Camera>();
    if (!camera) return;
    camera_ = camera;
    token_ = camera->before_render.subscribe([this] { fit(); }, this);
}

void CameraInRect::on_destroy() {
    if (Camera* camera = camera_.get()) camera->before_render.unsubscribe(token_);
}

void CameraInRect::fit() const {
    Camera* camera = camera_.get();
    if (!camera || !area) return;
    const glm::vec2 screen = Canvas::screen_size();
    const UiRect rect = ui_screen_rect_of(*area);
    // Written as a negation so that a NaN size also returns, keeping the previous viewport.
    if (!(screen.x > 0.0f && screen.y > 0.0f) || !rect.has_area()) return;
    // A rect from (960, 0) to (1920, 540) on a 1920x1080 screen gives {0.5, 0, 0.5, 0.5}.
    camera->viewport = {rect.min.x / screen.x, rect.min.y / screen.y, rect.size().x / screen.x,
                        rect.size().y / screen.y};
}

}  // namespace vk
