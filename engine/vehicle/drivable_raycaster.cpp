#include "engine/vehicle/drivable_raycaster.h"

#include <cmath>

#include "engine/physics/exact_ray.h"
#include "engine/vehicle/bullet_wheel.h"
#include "engine/physics/physics_world.h"

namespace vk {

namespace {

struct DrivableRay : btCollisionWorld::ClosestRayResultCallback {
    DrivableRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
        : ClosestRayResultCallback(from, to), car(car) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == car || PhysicsWorld::is_trigger(object)) return false;
        if (!object->hasContactResponse()) return false;
        if ((layer_bit(PhysicsWorld::layer_of(object)) & kDrivableLayers) == 0) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // Boxes (roads, ramps) are tested here, exactly; Bullet tests the rest.
        take_exact_box_hit(const_cast<DrivableRay&>(*this), *object);
        return false;
    }
    const btCollisionObject* car;
};

}  // namespace

void* DrivableRaycaster::castRay(const btVector3& from, const btVector3& to,
                                 btVehicleRaycasterResult& result) {
    DrivableRay ray(from, to, car_);
    world_.rayTest(from, to, ray);
    return vehicle_ray_result(ray, result);
}

}  // namespace vk
