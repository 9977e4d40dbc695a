// CarRotationOnAir: the air stunt. A fast car high above the ground with no wheel down is taken out
// of the physics driver's hands and turned through scripted flips — the nose to level (with a full
// roll when the nose was down), then a barrel roll — and handed back when it lands. Crash damage
// is off while it flies.
#pragma once

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class CarRotationOnAir : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kGroundProbe = 5;     // metres: closer than this is the ground state
    static constexpr float kAirProbe = 10;       // higher than this the state stays as it is
    static constexpr float kStuntSpeed = 60;     // km/h
    static constexpr float kLevelPhaseRate = 5;  // the first phase runs five times the second

    bool isAllWheelOnGround = false;  // at least one wheel touches
    bool isOnGroundState = true;
    bool isOnAirState = false;
    bool isDebugBreakOnAir = false;  // no effect
    bool isSetRotation = false;
    float rotationSpeed = 1;
    glm::vec3 initialEulerAngles{0}, targetEulerAngles{0}, currentEulerAngles{0};
    float timeLerp = 0;
    float timeLerpz = 0;
    bool isSetRotationY = false;

    void every_frame() override;
    void GroundStateOn();

private:
    void set_car_driven(bool on);
};

// Exact at the ends: at progress 1 the result is `to` itself, so a phase can end on equality.
glm::vec3 lerp_angles(glm::vec3 from, glm::vec3 to, float t);

// A straight-down probe from `at` that sees only the ground layer.
bool ground_probe(Engine& engine, const SceneNode& from, float length);

}  // namespace vk
