// DrivableRaycaster: the ground rays of a car's wheels. They hit only what a car drives on (the
// Ground layer, and plain scenery on the default layer), never triggers and never the car itself:
// Bullet's own raycaster takes a boost pad under a wheel for "no ground" and the car loses grip.
// Private to engine/vehicle.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_layers.h"

namespace vk {

inline constexpr LayerMask kDrivableLayers = layer_bit(layers::Default) | layer_bit(layers::Ground);

// Each sub-step it asks the broadphase once for what lies near the car, and its wheels' rays
// test only those: four walks of the whole tree a step cost more than the car's physics.
class DrivableRaycaster : public btVehicleRaycaster {
public:
    // How far round the chassis's bounds a wheel can reach: suspension travel and wheel radius,
    // with room to spare.
    static constexpr float kReach = 3.0f;

    DrivableRaycaster(btDynamicsWorld& world, const btCollisionObject* car)
        : world_(world), car_(car) {}

    // Before the vehicle's rays of one sub-step: finds what they can hit.
    void begin_step();
    // After them: later rays (outside a step) walk the world again.
    void end_step() { in_step_ = false; }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject* car_;
    btAlignedObjectArray<const btCollisionObject*> near_;  // drivable objects near the car
    bool in_step_ = false;
};

}  // namespace vk
