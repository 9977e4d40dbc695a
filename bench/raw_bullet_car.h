// A car in a plain Bullet world, built and driven the way build_car and the controller build and
// drive ours, for the benchmarks that price our engine layer against raw Bullet.
#pragma once

#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/vehicle/car_handling.h"

namespace vk {

inline btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

// The wheels' ground rays with the same exact box test as the engine's raycaster; the raw world
// has no layers or triggers to skip, only the car itself.
class ExactGroundRaycaster : public btVehicleRaycaster {
public:
    ExactGroundRaycaster(btDynamicsWorld& world, const btCollisionObject* car)
        : world_(world), car_(car) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject* car_;
};

struct RawCar {
    CarHandling handling;
    btVector3 com;  // the chassis frame sits at the centre of mass
    btBoxShape box;
    btCompoundShape shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<ExactGroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btDynamicsWorld* world = nullptr;

    // Adds the chassis to the world at `at` (the car root's position and rotation); the vehicle
    // joins with add_vehicle, after every body is in, as the engine's first step does it.
    RawCar(btDynamicsWorld& world, const CarHandling& handling, glm::vec3 at,
           btQuaternion rotation = btQuaternion::getIdentity());
    ~RawCar();
    RawCar(const RawCar&) = delete;
    RawCar& operator=(const RawCar&) = delete;
    void add_vehicle();

    // The controller's work with the gas held and the wheel straight: the drive force fading
    // towards the top speed, then downforce, drag and anti-roll on the ground (or the pitch and
    // roll spin dying away in the air).
    void drive();
    // Back to `at` with its speed kept, as a script moving the node does.
    void move_to(glm::vec3 at);
    glm::vec3 position() const;
    float kmh() const;

private:
    float compression(int wheel) const;
};

}  // namespace vk
