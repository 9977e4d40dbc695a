// Bullet details shared by the car and the raw-Bullet benchmark. Private to engine/vehicle.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <BulletDynamics/Vehicle/btWheelInfo.h>
#include <btBulletDynamicsCommon.h>

namespace vk {

// Bullet leaves a new wheel's ray results unset until the first step: start it "hanging free".
inline void start_hanging_free(btWheelInfo& wheel) {
    wheel.m_raycastInfo = btWheelInfo::RaycastInfo();
    wheel.m_raycastInfo.m_isInContact = false;
    wheel.m_raycastInfo.m_suspensionLength = wheel.getSuspensionRestLength();
    wheel.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
    wheel.m_raycastInfo.m_wheelDirectionWS = btVector3(0, -1, 0);
    wheel.m_raycastInfo.m_wheelAxleWS = btVector3(-1, 0, 0);
    wheel.m_raycastInfo.m_groundObject = nullptr;
}

// A car leaving a ramp edge nose-first would dive into the landing: in the air, pitch and roll
// spin die away each step (the heading keeps its spin).
inline constexpr float kAirSpinKept = 0.97f;  // of pitch and roll spin kept each airborne step

inline void damp_air_spin(btRigidBody& chassis) {
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    btVector3 spin = basis.transpose() * chassis.getAngularVelocity();
    spin.setX(spin.x() * kAirSpinKept);
    spin.setZ(spin.z() * kAirSpinKept);
    chassis.setAngularVelocity(basis * spin);
}

// A wheel ray's closest hit as the raycast vehicle wants it; nullptr when it hit nothing. The
// vehicle only needs a non-null answer: it pushes against its fixed ground body.
inline void* vehicle_ray_result(const btCollisionWorld::ClosestRayResultCallback& ray,
                                btVehicleRaycaster::btVehicleRaycasterResult& result) {
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld;
    result.m_hitNormalInWorld.normalize();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace vk
