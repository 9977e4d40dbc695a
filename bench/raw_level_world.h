// The floor for a race frame: a plain Bullet world holding a copy of a running race's scenery and
// props (the solid shapes only: zones are the game's business) and the same car, driving straight
// from the car's start at full throttle with the same four sub-steps. A lap ends when the car has
// fallen off the course or driven for a while; it then starts again from rest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/raw_bullet_car.h"

namespace vk {

class PhysicsWorld;
class VehicleController;

class RawLevelWorld {
public:
    // Copies what stands in `physics` now; `car` is the player's car in it. `error` says what
    // could not be copied (empty when all went well).
    RawLevelWorld(const PhysicsWorld& physics, const VehicleController& car, std::string& error);
    ~RawLevelWorld();
    RawLevelWorld(const RawLevelWorld&) = delete;
    RawLevelWorld& operator=(const RawLevelWorld&) = delete;

    void step();
    int object_count() const { return world_.getNumCollisionObjects(); }
    float car_kmh() const { return car_->kmh(); }

private:
    std::unique_ptr<btCollisionShape> copy_shape(const btCollisionShape& shape, std::string& error);
    void restart_lap();

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;  // the track's triangles, copied
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;  // scenery and props
    std::unique_ptr<RawCar> car_;
    btTransform start_;
    int lap_steps_ = 0;
};

}  // namespace vk
