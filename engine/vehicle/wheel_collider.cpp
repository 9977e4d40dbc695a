#include "engine/vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_node.h"

namespace vk {

const HandlerTable& WheelCollider::handler_table() {
    static const HandlerTable table("WheelCollider");
    return table;
}

void WheelCollider::set_compression(float compression) {
    if (!std::isfinite(compression)) return;
    compression = std::clamp(compression, 0.0f, 1.0f);
    compression_ = compression;
    target_position = compression;
    update_model();
}

void WheelCollider::set_contact(bool grounded, float compression) {
    grounded_ = grounded;
    if (std::isfinite(compression)) compression_ = std::clamp(compression, 0.0f, 1.0f);
}

void WheelCollider::set_slip(float slip) {
    slip_ = std::isfinite(slip) ? std::clamp(slip, 0.0f, 1.0f) : 0.0f;
}

void WheelCollider::add_spin(float degrees) {
    if (!std::isfinite(degrees)) return;
    spin_degrees_ += degrees;
    // Kept within a turn, so it never grows until floats lose the fractions.
    if (spin_degrees_ >= 360.0f || spin_degrees_ <= -360.0f)
        spin_degrees_ = std::fmod(spin_degrees_, 360.0f);
}

void WheelCollider::update_model() const {
    SceneNode* wheel_model = model.get();
    if (!wheel_model) return;
    // The wheel node sits where the centre is at rest; the model rides up as the spring compresses.
    const float travel = settings.suspension_rest - suspension_length();
    // Only what changed is written: every write moves the wheel for everything that follows it.
    const glm::vec3 at{0.0f, travel, 0.0f};
    if (wheel_model->local_position() != at) wheel_model->set_local_position(at);
    const glm::quat steer = glm::angleAxis(glm::radians(steer_degrees_), glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(glm::radians(spin_degrees_), glm::vec3(1, 0, 0));
    const glm::quat turned = steer * spin;
    if (wheel_model->local_rotation() != turned) wheel_model->set_local_rotation(turned);
}

}  // namespace vk
