#include "race/shake_camera.h"

#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"

namespace vk {

const HandlerTable& shake_Camera::handler_table() {
    static const HandlerTable table("shake_Camera", {handler<&shake_Camera::shakeCam>("shakeCam")});
    return table;
}

// The game's ears are class-wide and stay where they are: only the camera hands over.
void shake_Camera::switch_own_view(bool on) {
    if (auto* camera = node().get_script<Camera>()) camera->set_enabled(on);
}

void shake_Camera::shakeCam() {
    if (!shakingCam) return;
    shakingCam->set_active(true);
    switch_own_view(false);
    if (auto* shake = shakingCam->get_script<CameraShake>()) shake->start();
    // Each shake has its own timer; the first to end gives the view back.
    start_routine(restore_later());
}

TimedRoutine shake_Camera::restore_later() {
    co_await wait_seconds(kShakeSeconds);
    switch_own_view(true);
    if (!shakingCam) co_return;
    shakingCam->set_position_and_rotation(node().position(), node().rotation());
    if (auto* shake = shakingCam->get_script<CameraShake>()) shake->stop();
    shakingCam->set_active(false);
}

}  // namespace vk
