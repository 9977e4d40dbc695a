// Exact ray tests for the shapes Bullet's own ray test gets wrong. Private to the engine.
#pragma once

#include <cmath>
#include <utility>

#include <btBulletCollisionCommon.h>

namespace vk {

// Exact ray against a box, as a fraction of the ray; false when it misses or starts inside.
// Bullet's own ray test against a convex shape drifts by centimetres on a long road box (and
// misses it altogether far from its centre), which makes the suspension shake.
inline bool ray_hits_box(const btCollisionObject& object, const btBoxShape& box, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btTransform& frame = object.getWorldTransform();
    const btVector3 start = frame.invXform(from);
    const btVector3 delta = frame.invXform(to) - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0.0f, leave = 1.0f;
    int enter_axis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(delta[axis]) < 1e-9f) {
            if (start[axis] < -half[axis] || start[axis] > half[axis]) return false;
            continue;
        }
        btScalar near_t = (-half[axis] - start[axis]) / delta[axis];
        btScalar far_t = (half[axis] - start[axis]) / delta[axis];
        if (near_t > far_t) std::swap(near_t, far_t);
        if (near_t > enter) enter = near_t, enter_axis = axis;
        if (far_t < leave) leave = far_t;
        if (enter > leave) return false;
    }
    if (enter_axis < 0) return false;  // started inside
    btVector3 local_normal(0, 0, 0);
    local_normal[enter_axis] = delta[enter_axis] > 0 ? -1.0f : 1.0f;
    fraction = enter;
    normal = frame.getBasis() * local_normal;
    return true;
}

// For a ray callback that found a box: tests it exactly and keeps the hit when it is the closest
// so far. True when the hit was taken.
inline bool take_exact_box_hit(btCollisionWorld::ClosestRayResultCallback& ray,
                               const btCollisionObject& object) {
    btScalar fraction;
    btVector3 normal;
    const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
    if (!ray_hits_box(object, box, ray.m_rayFromWorld, ray.m_rayToWorld, fraction, normal) ||
        fraction >= ray.m_closestHitFraction)
        return false;
    ray.m_closestHitFraction = fraction;
    ray.m_collisionObject = &object;
    ray.m_hitNormalWorld = normal;
    ray.m_hitPointWorld.setInterpolate3(ray.m_rayFromWorld, ray.m_rayToWorld, fraction);
    return true;
}

}  // namespace vk
