/*
 * Casts wheel rays against drivable objects only, by one of two routes. Between begin_step() and
 * end_step() a ray tests the short list gathered round the chassis; at other times it walks the
 * world through Bullet's filter callback. Both routes use the same drivable() test and the same
 * exact box test, so they agree on what counts as ground.
 */
#include "engine/vehicle/drivable_raycaster.h"

#include <cmath>

#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/bullet_wheel.h"

namespace vk {

namespace {

// What a wheel stands on: the Ground layer and plain scenery, never a trigger or the car.
bool drivable(const btCollisionObject* object, const btCollisionObject* car) {
    if (object == car || PhysicsWorld::is_trigger(object)) return false;
    if (!object->hasContactResponse()) return false;
    return (layer_bit(PhysicsWorld::layer_of(object)) & kDrivableLayers) != 0;
}

struct DrivableRay : btCollisionWorld::ClosestRayResultCallback {
    DrivableRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
        : ClosestRayResultCallback(from, to), car(car) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!drivable(object, car)) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // Boxes (roads, ramps) are tested here, exactly; Bullet tests the rest.
        take_exact_box_hit(const_cast<DrivableRay&>(*this), *object);
        return false;
    }
    const btCollisionObject* car;
};

struct NearCar : btBroadphaseAabbCallback {
    NearCar(const btCollisionObject* car, btAlignedObjectArray<const btCollisionObject*>& found)
        : car(car), found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (drivable(object, car)) found.push_back(object);
        return true;
    }
    const btCollisionObject* car;
    btAlignedObjectArray<const btCollisionObject*>& found;
};

}  // namespace

void DrivableRaycaster::begin_step() {
    // Keeps the array's capacity, so refilling it each sub-step rarely allocates. The raw pointers
    // are meant for this sub-step only.
    near_.resize(0);
    const btBroadphaseProxy* handle = car_->getBroadphaseHandle();
    // Without a broadphase handle there are no bounds to search, so the step is not opened and
    // castRay() walks the world.
    if (!handle) return;
    const btVector3 reach(kReach, kReach, kReach);
    NearCar callback(car_, near_);
    world_.getBroadphase()->aabbTest(handle->m_aabbMin - reach, handle->m_aabbMax + reach,
                                     callback);
    in_step_ = true;
}

void* DrivableRaycaster::castRay(const btVector3& from, const btVector3& to,
                                 btVehicleRaycasterResult& result) {
    DrivableRay ray(from, to, car_);
    if (!in_step_) {
        world_.rayTest(from, to, ray);
        return vehicle_ray_result(ray, result);
    }
    const btTransform ray_from(btMatrix3x3::getIdentity(), from);
    const btTransform ray_to(btMatrix3x3::getIdentity(), to);
    // The list was filtered in begin_step(), and rayTestSingle() does not call needsCollision(),
    // so boxes are picked out here. All objects share one callback, which keeps the closest hit
    // whatever their order.
    for (int i = 0; i < near_.size(); ++i) {
        const btCollisionObject* object = near_[i];
        if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            take_exact_box_hit(ray, *object);
            continue;
        }
        btCollisionWorld::rayTestSingle(ray_from, ray_to, const_cast<btCollisionObject*>(object),
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        ray);
    }
    return vehicle_ray_result(ray, result);
}

}  // namespace vk
