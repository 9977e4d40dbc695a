// CarEffects: what a car throws off as it drives — tyre smoke when the wheels slide (the
// handbrake, a hard corner, spinning up from a standstill), dust off the road, sparks where the
// body scrapes a wall or rail, and flames from the exhaust while a booster carries the car or its
// push lasts. It only switches emitters (see ParticleEffect): the window's frame runs it.
#pragma once

#include <array>

#include "engine/effects/particle_effect.h"
#include "engine/ref.h"

namespace vk {

class ParticleEmitter;
class VehicleController;

class CarEffects : public ParticleEffect {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kSlipForSmoke = 0.4f;   // the tyre's slip share that smokes
    static constexpr float kSideSlipSpeed = 3.0f;  // m/s sideways: the car is drifting
    static constexpr float kLaunchSpeed = 4.0f;    // m/s: slower than this at full gas spins up
    static constexpr float kDustSpeed = 4.0f;      // m/s over dirt before it throws dust
    static constexpr float kScrapeSpeed = 5.0f;    // m/s along a wall before it sparks
    static constexpr float kScrapeReach = 0.35f;   // metres beyond the body's side
    static constexpr float kSparkSeconds = 0.25f;  // sparks keep flying after a hit
    static constexpr int kHitSparks = 24;          // thrown at once by a hit on a wall

    // Wheel order as the VehicleController's: FL, FR, RL, RR.
    std::array<Ref<ParticleEmitter>, 4> smoke;
    std::array<Ref<ParticleEmitter>, 4> dust;
    std::array<Ref<ParticleEmitter>, 2> flames;
    Ref<ParticleEmitter> sparks;
    Ref<SceneNode> rampBox;  // on while a booster's push lasts after the ride

    void update_effect(float seconds) override;
    void on_collision_enter(const Collision& collision) override;

    // --- what update_effect saw, for the tests ---
    bool wheel_smoking(int wheel) const { return wheel >= 0 && wheel < 4 && smoking_[wheel]; }
    bool wheel_dusty(int wheel) const { return wheel >= 0 && wheel < 4 && dusty_[wheel]; }
    bool boosting() const { return boosting_; }
    bool scraping() const { return scraping_; }

private:
    VehicleController* car();
    void update_wheels(VehicleController& car);
    void update_sparks(VehicleController& car, float seconds);

    Ref<VehicleController> car_;
    std::array<bool, 4> smoking_{};
    std::array<bool, 4> dusty_{};
    bool boosting_ = false;
    bool scraping_ = false;
    float spark_timer_ = 0.0f;  // seconds of sparks left from the last hit
};

}  // namespace vk
