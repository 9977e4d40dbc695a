// CameraShake: the shake effect on a camera node — while it runs, the race's chase view is thrown
// about by small offsets of noise that fade out over the shake's length. Nothing moves per frame:
// the chase camera asks for the offset of the moment it draws, so a run without a window pays
// nothing for a shake.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class Engine;

struct ShakeOffset {
    glm::vec3 position{0.0f};       // metres, in the view's own frame: +X right, +Y up, +Z ahead
    glm::vec3 euler_degrees{0.0f};  // pitch, yaw, roll of the view
};

class CameraShake : public Script {
public:
    float duration = 0.8f;    // game seconds from full strength to still
    float amplitude = 0.3f;   // metres at full strength
    float angle = 1.5f;       // degrees at full strength
    float frequency = 16.0f;  // shakes a second

    // From full strength now; a shake under way starts over.
    void start();
    void stop() { running_ = false; }
    bool shaking() const;
    // The offset at the engine's game time now; none once the shake has faded or it is off.
    ShakeOffset offset() const;
    ShakeOffset offset_at(double game_time) const;

    // The sum of every running shake on an active node: what the chase camera adds.
    static ShakeOffset current(const Engine& engine);

private:
    double started_ = 0.0;
    uint32_t seed_ = 0;  // each shake its own wobble
    bool running_ = false;
};

}  // namespace vk
