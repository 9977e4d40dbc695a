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

class DrivableRaycaster : public btVehicleRaycaster {
public:
    DrivableRaycaster(btDynamicsWorld& world, const btCollisionObject* car)
        : world_(world), car_(car) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject* car_;
};

}  // namespace vk
