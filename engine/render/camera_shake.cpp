#include "engine/render/camera_shake.h"

#include <cmath>

#include "engine/engine.h"

namespace vk {

namespace {

// Smooth noise in -1..1 from three sines whose frequencies never line up, phase-shifted per shake
// and per channel: it wanders like a hand-held shake, not like a buzz.
float wobble(float t, uint32_t seed, int channel) {
    const float phase = float((seed * 2654435761u + uint32_t(channel) * 40503u) % 6283u) * 0.001f;
    return (std::sin(t * 1.00f + phase) * 0.5f + std::sin(t * 2.31f + phase * 1.7f) * 0.3f +
            std::sin(t * 4.77f + phase * 2.9f) * 0.2f);
}

}  // namespace

void CameraShake::start() {
    started_ = engine().time().game_time;
    ++seed_;
    running_ = true;
}

bool CameraShake::shaking() const {
    return running_ && is_active_and_enabled() && engine().time().game_time - started_ < duration;
}

ShakeOffset CameraShake::offset() const {
    if (!is_active_and_enabled()) return {};
    return offset_at(engine().time().game_time);
}

ShakeOffset CameraShake::offset_at(double game_time) const {
    const float since = float(game_time - started_);
    if (!running_ || !(duration > 0.0f) || since < 0.0f || since >= duration) return {};
    // Strong at once, fading to nothing by the end.
    const float left = 1.0f - since / duration;
    const float strength = left * left;
    const float t = since * frequency * 6.2831853f;
    ShakeOffset out;
    out.position = glm::vec3(wobble(t, seed_, 0), wobble(t, seed_, 1), wobble(t, seed_, 2) * 0.3f) *
                   (amplitude * strength);
    out.euler_degrees =
        glm::vec3(wobble(t, seed_, 3), wobble(t, seed_, 4) * 0.5f, wobble(t, seed_, 5)) *
        (angle * strength);
    return out;
}

ShakeOffset CameraShake::current(const Engine& engine) {
    ShakeOffset sum;
    for (const CameraShake* shake : engine.find_scripts<CameraShake>()) {
        const ShakeOffset one = shake->offset();
        sum.position += one.position;
        sum.euler_degrees += one.euler_degrees;
    }
    return sum;
}

}  // namespace vk
