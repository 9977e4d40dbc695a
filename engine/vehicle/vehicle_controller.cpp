#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/time.h"
#include "engine/vehicle/bullet_wheel.h"
#include "engine/vehicle/drivable_raycaster.h"
#include "engine/vehicle/steering.h"

namespace vk {

// --- tuning that is the same for every car ------------------------------------------------------

namespace {
constexpr float kGravity = 9.81f;
constexpr float kBrakeNewtons = 20.0f;         // per wheel, per unit of brake_force
constexpr float kHandbrakeShare = 1.5f;        // of the brake, on each rear wheel
constexpr float kHandbrakeGripLoss = 0.4f;     // rear grip lost at full handbrake: it slides
constexpr float kCoastBrake = 0.05f;           // rolling resistance with no pedal pressed
constexpr float kDrag = 0.3f;                  // newtons of air drag per (m/s)^2
constexpr float kReverseShare = 0.6f;          // of the engine force when reversing
constexpr float kReverseTopShare = 0.25f;      // of the top speed when reversing
constexpr float kMovingSpeed = 1.0f;           // m/s: slower than this, "brake" means reverse
constexpr float kDownforce = 0.00016f;         // g per (m/s)^2 on the wheels: 0.4 g at 180 km/h
constexpr float kAntiRoll = 2.0f;              // g of correction per unit of compression difference
constexpr float kMaxSuspensionForce = 6.0f;    // g per wheel: a hard landing still holds
constexpr float kRestLengthRate = 0.5f;        // m/s a changed spring rest point moves at
constexpr float kDentPerSpeed = 1.0f / 20.0f;  // damage per m/s above kDentSpeed
constexpr float kMaxDent = 0.12f;              // of the body's length or width, fully crushed
constexpr float kYawSettle = 6.0f;             // per second: a spin past the wheels' asking fades
constexpr float kYawSettledAfter = 0.5f;       // seconds on four wheels before it holds the yaw
constexpr float kYawHoldArm = 1.0f;            // metres: the tyres' grip at this arm holds the yaw

btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

// --- the Bullet side ----------------------------------------------------------------------------

class CarVehicle;

struct VehicleState {
    explicit VehicleState(VehicleController& owner) : owner(owner) {}
    VehicleController& owner;
    Ref<RigidBody> body;      // whose Bullet body the vehicle is built on
    Ref<RigidBody> own_body;  // the body on the car's node, looked up once (not per step)
    PhysicsWorld* physics = nullptr;
    std::weak_ptr<Liveness> physics_alive;  // a scene change can end the world under a kept car
    btDynamicsWorld* world = nullptr;       // the vehicle is an action of this world while set
    btRigidBody* chassis = nullptr;
    std::unique_ptr<DrivableRaycaster> raycaster;
    std::unique_ptr<CarVehicle> vehicle;
    std::array<int, 4> bullet_wheel{-1, -1, -1, -1};  // our wheel index → the vehicle's

    // The chassis the vehicle was built on is still the body's (it is rebuilt when colliders
    // change, and the old one is gone).
    bool chassis_is_current() const {
        RigidBody* rigid = body.get();
        return rigid && world_alive() && physics->bullet_object(*rigid) == chassis;
    }
    bool world_alive() const {
        auto alive = physics_alive.lock();
        return physics && alive && alive->alive;
    }
    void after_substep(float seconds) { owner.after_bullet_substep(seconds); }
};

class CarVehicle : public btRaycastVehicle {
public:
    CarVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
               VehicleState& state)
        : btRaycastVehicle(tuning, chassis, raycaster), state_(state) {}

    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (!state_.chassis_is_current()) return;  // the controller rebinds before the next step
        state_.raycaster->begin_step();
        btRaycastVehicle::updateAction(world, step);
        state_.raycaster->end_step();
        state_.after_substep(step);
    }

private:
    VehicleState& state_;
};

// --- VehicleController --------------------------------------------------------------------------

const HandlerTable& VehicleController::handler_table() {
    static const HandlerTable table("VehicleController",
                                    {handler<&VehicleController::switch_engine>("switch_engine"),
                                     handler<&VehicleController::kill_engine>("kill_engine"),
                                     handler<&VehicleController::repair>("repair")});
    return table;
}

VehicleController::VehicleController() : state_(std::make_unique<VehicleState>(*this)) {}

VehicleController::~VehicleController() {
    drop_vehicle();
}

void VehicleController::switch_engine(bool on) {
    if (on && engine_on_) return;  // already running or starting
    engine_on_ = on;
    start_timer_ = on ? std::max(0.0f, handling.engine_start_delay) : 0.0f;
}

void VehicleController::kill_engine() {
    engine_on_ = false;
    start_timer_ = 0;
}

bool VehicleController::engine_running() const {
    return engine_on_ && start_timer_ <= 0.0f;
}

float VehicleController::speed() const {
    if (permanent_gas)
        return speed_before_boost < speed_boost ? speed_boost : speed_before_boost + 5.0f;
    RigidBody* body = node().get_script<RigidBody>();
    return body ? glm::length(body->velocity()) * handling.speed_factor : 0.0f;
}

float VehicleController::forward_speed() const {
    RigidBody* body = node().get_script<RigidBody>();
    return body ? glm::dot(body->velocity(), node().forward()) : 0.0f;
}

float VehicleController::wheelbase() const {
    float steered = 0.0f, fixed = 0.0f;
    int steered_count = 0, fixed_count = 0;
    for (const Ref<WheelCollider>& w : wheels_) {
        if (!w) continue;
        (w->settings.steered ? steered : fixed) += w->settings.position.z;
        ++(w->settings.steered ? steered_count : fixed_count);
    }
    if (steered_count == 0 || fixed_count == 0) return 2.6f;  // a car of ordinary length
    return std::max(0.5f, std::abs(steered / steered_count - fixed / fixed_count));
}

WheelCollider* VehicleController::wheel(int index) const {
    return index >= 0 && index < 4 ? wheels_[index].get() : nullptr;
}

void VehicleController::set_wheel(int index, WheelCollider* wheel) {
    if (index < 0 || index >= 4) return;
    wheels_[index] = wheel;
    drop_vehicle();  // the next step builds it with this wheel
}

bool VehicleController::any_wheel_grounded() const {
    return std::any_of(wheels_.begin(), wheels_.end(),
                       [](const Ref<WheelCollider>& w) { return w && w->is_grounded(); });
}

bool VehicleController::all_wheels_grounded() const {
    bool any = false;
    for (const auto& w : wheels_) {
        if (!w) continue;
        if (!w->is_grounded()) return false;
        any = true;
    }
    return any;
}

bool VehicleController::has_vehicle() const {
    return state_->vehicle && state_->world && state_->chassis_is_current();
}

// --- lifecycle ----------------------------------------------------------------------------------

void VehicleController::on_activate() {}  // the vehicle is made in the next physics step

void VehicleController::on_deactivate() {
    drop_vehicle();
}

void VehicleController::on_destroy() {
    drop_vehicle();
}

void VehicleController::drop_vehicle() {
    VehicleState& s = *state_;
    if (s.world && s.vehicle && s.world_alive()) s.world->removeAction(s.vehicle.get());
    // Without its vehicle the chassis is a body like any other, free to fall asleep at rest.
    if (s.vehicle && s.chassis_is_current()) {
        s.chassis->forceActivationState(ACTIVE_TAG);
        s.chassis->activate(true);
    }
    s.world = nullptr;
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
    s.physics = nullptr;
    s.physics_alive.reset();
    s.body.reset();
    s.bullet_wheel.fill(-1);
}

void VehicleController::make_vehicle() {
    VehicleState& s = *state_;
    if (!s.own_body) s.own_body = node().get_script<RigidBody>();
    RigidBody* body = s.own_body.get();
    // A kinematic car is slid by a script (a shuttle): it has no wheels on the ground to drive.
    if (!body || !body->is_active_and_enabled() || body->is_kinematic) {
        if (s.vehicle || s.body) drop_vehicle();
        return;
    }
    PhysicsWorld& physics = engine().physics_world_for(node());
    physics
        .refresh();  // a body that woke this frame gets its Bullet object now, not after the step
    auto* chassis = btRigidBody::upcast(physics.bullet_object(*body));
    if (!chassis || chassis->getInvMass() == 0.0f) {
        drop_vehicle();
        return;
    }
    if (s.vehicle && s.world_alive() && s.physics == &physics && s.chassis == chassis &&
        s.body == body)
        return;

    drop_vehicle();
    s.body = body;
    s.physics = &physics;
    s.physics_alive = physics.liveness();
    s.chassis = chassis;
    btDynamicsWorld* world = physics.bullet_world();
    s.raycaster = std::make_unique<DrivableRaycaster>(*world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    s.vehicle = std::make_unique<CarVehicle>(tuning, chassis, s.raycaster.get(), s);
    s.vehicle->setCoordinateSystem(0, 1, 2);  // right +X, up +Y, forward +Z

    const float mass = handling.mass;
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheels_[i].get();
        if (!w) continue;
        const WheelSettings& at = w->settings;
        // The ray starts at the mount, one rest length above the wheel centre, in the chassis
        // frame (which sits at the centre of mass).
        const glm::vec3 mount =
            at.position + glm::vec3(0, at.suspension_rest, 0) - body->center_of_mass;
        tuning.m_suspensionStiffness = w->suspension_strength;
        tuning.m_suspensionCompression = w->damper;
        tuning.m_suspensionDamping = handling.damping_relaxation;
        tuning.m_maxSuspensionTravelCm = at.suspension_rest * 100.0f;
        tuning.m_frictionSlip = handling.grip;
        tuning.m_maxSuspensionForce = mass * kGravity * kMaxSuspensionForce;
        btWheelInfo& info = s.vehicle->addWheel(
            to_bt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            at.suspension_rest * (1.0f - w->target_position), at.radius, tuning, at.steered);
        start_hanging_free(info);
        info.m_rollInfluence = handling.roll_influence;
        s.bullet_wheel[i] = s.vehicle->getNumWheels() - 1;
    }
    if (s.vehicle->getNumWheels() == 0) {
        drop_vehicle();
        return;
    }
    wheelbase_ = wheelbase();
    s.vehicle->resetSuspension();
    for (int i = 0; i < s.vehicle->getNumWheels(); ++i)
        s.vehicle->updateWheelTransform(i, false);
    world->addAction(s.vehicle.get());
    s.world = world;
    // A car never falls asleep while it can drive: its inputs push it through the vehicle, which
    // would not wake it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
}

// --- every physics step -------------------------------------------------------------------------

void VehicleController::every_physics_step() {
    const float seconds = static_cast<float>(Time::kPhysicsStep);
    if (engine_on_ && start_timer_ > 0.0f) start_timer_ = std::max(0.0f, start_timer_ - seconds);
    make_vehicle();
    if (!state_->vehicle) return;
    apply_inputs(seconds);
    keep_planted();
}

void VehicleController::apply_inputs(float seconds) {
    VehicleState& s = *state_;
    btRaycastVehicle& vehicle = *s.vehicle;
    if (permanent_gas) gas_input = 1.0f;
    const float gas = std::isfinite(gas_input) ? std::clamp(gas_input, -1.0f, 1.0f) : 0.0f;
    const float steer = std::isfinite(steer_input) ? std::clamp(steer_input, -1.0f, 1.0f) : 0.0f;
    const float handbrake =
        std::isfinite(handbrake_input) ? std::clamp(handbrake_input, 0.0f, 1.0f) : 0.0f;
    const float forward = forward_speed();
    const float kmh = std::abs(forward) * handling.speed_factor;
    const float top = std::max(1.0f, handling.top_speed_kmh);

    // Pedal: forward drive, or braking against the way the car rolls, or reverse.
    float drive = 0.0f;  // newtons in all
    float brake = 0.0f;  // 0..1 on every wheel
    const bool pedal = gas != 0.0f && (engine_running() || gas < 0.0f);
    if (!pedal) {
        brake = kCoastBrake;
    } else if (gas > 0.0f) {
        if (forward < -kMovingSpeed)
            brake = gas;
        else
            drive = handling.engine_force * gas * std::max(0.0f, 1.0f - std::pow(kmh / top, 3.0f));
    } else if (gas < 0.0f) {
        if (forward > kMovingSpeed)
            brake = -gas;
        else
            drive = handling.engine_force * kReverseShare * gas *
                    std::max(0.0f, 1.0f - std::pow(kmh / (top * kReverseTopShare), 3.0f));
    }
    if (!engine_running()) drive = 0.0f;

    int driven = 0;
    for (int i = 0; i < 4; ++i)
        if (s.bullet_wheel[i] >= 0 && wheels_[i]->settings.driven && !(i >= 2 && handbrake > 0.0f))
            ++driven;

    const SteerCar steering{steer_angle, wheelbase_, handling.grip};
    steer_degrees_ =
        next_steer_degrees(steering, steer_degrees_, steer, steer_from_keys, forward, seconds);

    const float sub_step = seconds / PhysicsWorld::kSubSteps;
    for (int i = 0; i < 4; ++i) {
        const int b = s.bullet_wheel[i];
        if (b < 0) continue;
        WheelCollider& w = *wheels_[i];
        btWheelInfo& info = vehicle.getWheelInfo(b);
        const bool rear = i >= 2;
        const bool handbraked = rear && handbrake > 0.0f;

        // Spring settings follow the wheel collider, so scripts can tune them.
        info.m_suspensionStiffness =
            std::isfinite(w.suspension_strength) ? std::max(0.0f, w.suspension_strength) : 0.0f;
        info.m_wheelsDampingCompression = std::isfinite(w.damper) ? std::max(0.0f, w.damper) : 0.0f;
        info.m_wheelsDampingRelaxation = handling.damping_relaxation;
        const float target =
            std::isfinite(w.target_position) ? std::clamp(w.target_position, 0.0f, 1.0f) : 0.0f;
        const float rest = w.settings.suspension_rest * (1.0f - target);
        const float step = kRestLengthRate * seconds;
        info.m_suspensionRestLength1 +=
            std::clamp(rest - info.m_suspensionRestLength1, -step, step);
        info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
        info.m_frictionSlip =
            handling.grip * (handbraked ? 1.0f - kHandbrakeGripLoss * handbrake : 1.0f);
        info.m_rollInfluence = handling.roll_influence;

        const bool drives = w.settings.driven && !handbraked && driven > 0;
        vehicle.applyEngineForce(drives ? drive / driven : 0.0f, b);
        float wheel_brake = brake;
        if (handbraked) wheel_brake = std::max(wheel_brake, handbrake * kHandbrakeShare);
        vehicle.setBrake(handling.brake_force * wheel_brake * kBrakeNewtons * sub_step, b);
        const float wheel_steer = w.settings.steered ? steer_degrees_ : 0.0f;
        vehicle.setSteeringValue(glm::radians(wheel_steer), b);
        w.set_steer_degrees(wheel_steer);
    }
}

// The tyres (and the car's stability aid) hold the heading to what the front wheels ask: a knock
// from a rail or a kerb that sets the car spinning faster than its wheels turn it is settled
// within a moment. It never adds turn, so a car that cannot make a bend still runs wide.
void VehicleController::steady_yaw() {
    btRigidBody& chassis = *state_->chassis;
    const btVector3 up = chassis.getWorldTransform().getBasis() * btVector3(0, 1, 0);
    const float yaw = chassis.getAngularVelocity().dot(up);  // right positive
    const float asked =
        forward_speed() * std::tan(glm::radians(steer_degrees_)) / std::max(0.5f, wheelbase_);
    float excess = 0.0f;
    if (yaw * asked < 0.0f)
        excess = yaw;
    else if (std::abs(yaw) > std::abs(asked))
        excess = yaw - asked;
    if (excess == 0.0f) return;
    const float inverse_inertia = up.dot(chassis.getInvInertiaTensorWorld() * up);
    if (!(inverse_inertia > 0.0f)) return;
    const float most = handling.grip * handling.mass * kGravity * kYawHoldArm;
    const float torque = std::clamp(-excess * kYawSettle / inverse_inertia, -most, most);
    chassis.applyTorque(up * torque);
}

void VehicleController::keep_planted() {
    VehicleState& s = *state_;
    btRigidBody& chassis = *s.chassis;
    const btVector3 up = chassis.getWorldTransform().getBasis() * btVector3(0, 1, 0);
    const float mass = handling.mass;
    int grounded = 0;
    for (const auto& w : wheels_)
        grounded += w && w->is_grounded() ? 1 : 0;
    // A landing is the stunts' business until the car has settled on its wheels.
    planted_for_ = grounded == 4 ? planted_for_ + static_cast<float>(Time::kPhysicsStep) : 0.0f;
    if (grounded == 0) {
        damp_air_spin(chassis);
        return;
    }
    if (grounded < 2) return;

    const btVector3 velocity = chassis.getLinearVelocity();
    const float v = velocity.length();
    chassis.applyCentralForce(-up * (mass * kGravity * kDownforce * v * v));
    chassis.applyCentralForce(-velocity * (kDrag * v));
    // Only in plain driving: a booster's ride, a ramp's lift or a handbrake slide is the game's.
    const bool plain = s.own_body && s.own_body->use_gravity && !permanent_gas;
    if (planted_for_ >= kYawSettledAfter && plain && !(handbrake_input > 0.0f) && steer_from_keys)
        steady_yaw();

    // Anti-roll bars: the more compressed side of an axle lifts the body, the other pulls down.
    const btTransform& frame = chassis.getWorldTransform();
    for (int left : {0, 2}) {
        const int right = left + 1;
        WheelCollider* l = wheels_[left].get();
        WheelCollider* r = wheels_[right].get();
        if (!l || !r || s.bullet_wheel[left] < 0 || s.bullet_wheel[right] < 0) continue;
        const float difference = l->compression() - r->compression();
        const btVector3 force = up * (difference * mass * kGravity * kAntiRoll * 0.5f);
        const btVector3 at_left =
            frame.getBasis() *
            s.vehicle->getWheelInfo(s.bullet_wheel[left]).m_chassisConnectionPointCS;
        const btVector3 at_right =
            frame.getBasis() *
            s.vehicle->getWheelInfo(s.bullet_wheel[right]).m_chassisConnectionPointCS;
        chassis.applyForce(force, at_left);
        chassis.applyForce(-force, at_right);
    }
}

void VehicleController::after_bullet_substep(float seconds) {
    VehicleState& s = *state_;
    for (int i = 0; i < 4; ++i) {
        const int b = s.bullet_wheel[i];
        WheelCollider* w = wheels_[i].get();
        if (b < 0 || !w) continue;
        const btWheelInfo& info = s.vehicle->getWheelInfo(b);
        const float travel = std::max(0.001f, w->settings.suspension_rest);
        const bool grounded = info.m_raycastInfo.m_isInContact;
        w->set_contact(grounded, 1.0f - info.m_raycastInfo.m_suspensionLength / travel);
        // Bullet's skid share: 1 while the friction holds, less as the tyre's pull exceeds it.
        w->set_slip(grounded ? 1.0f - info.m_skidInfo : 0.0f);
        const bool locked = i >= 2 && handbrake_input > 0.5f && grounded;
        if (!locked) w->add_spin(glm::degrees(info.m_deltaRotation));
    }
}

// --- every frame: the wheel models follow -------------------------------------------------------

void VehicleController::every_frame() {
    if (!engine().draws_frames()) return;
    for (const auto& w : wheels_)
        if (w) w->update_model();
}

// --- resets -------------------------------------------------------------------------------------

void VehicleController::reset_upright(glm::vec3 heading_direction) {
    SceneNode& car = node();
    float yaw = 0.0f;
    const bool usable = std::isfinite(heading_direction.x) && std::isfinite(heading_direction.z) &&
                        (heading_direction.x != 0.0f || heading_direction.z != 0.0f);
    if (usable) {
        yaw = std::atan2(heading_direction.x, heading_direction.z);
    } else {
        const glm::vec3 nose = car.forward();
        yaw = (nose.x != 0.0f || nose.z != 0.0f) ? std::atan2(nose.x, nose.z) : 0.0f;
    }
    car.set_position_and_rotation(car.position() + glm::vec3(0, 3, 0),
                                  glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    if (RigidBody* body = car.get_script<RigidBody>()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_angular_velocity(glm::vec3(0.0f));
    }
    if (state_->vehicle) state_->vehicle->resetSuspension();
    steer_degrees_ = 0.0f;
    is_resetting = true;
    repair();
}

// --- damage -------------------------------------------------------------------------------------

float VehicleController::damage(DamageZone zone) const {
    const int index = static_cast<int>(zone);
    return index >= 0 && index < kDamageZones ? damage_[index] : 0.0f;
}

void VehicleController::repair() {
    damage_.fill(0.0f);
    apply_damage_look();
}

void VehicleController::on_collision_enter(const Collision& collision) {
    if (!use_damage || !std::isfinite(collision.relative_speed) ||
        collision.relative_speed < kDentSpeed)
        return;
    SceneNode& car = node();
    const glm::vec3 local_point = car.inverse_transform_point(collision.point);
    const glm::vec3 local_normal = glm::inverse(car.rotation()) * collision.normal;
    // Something pushing up on the underside is a landing on the springs' stops, not a crash.
    if (local_normal.y > 0.7f && local_point.y < 0.0f) return;
    const bool left = local_point.x < 0.0f;
    const bool front = local_point.z > 0.0f;
    const DamageZone zone = front ? (left ? DamageZone::FrontLeft : DamageZone::FrontRight)
                                  : (left ? DamageZone::RearLeft : DamageZone::RearRight);
    float& dent = damage_[static_cast<int>(zone)];
    dent = std::min(1.0f, dent + (collision.relative_speed - kDentSpeed) * kDentPerSpeed + 0.05f);
    apply_damage_look();
}

void VehicleController::apply_damage_look() {
    SceneNode* model = body_model.get();
    if (!model) return;
    if (!model_rest_known_) {
        model_rest_position_ = model->local_position();
        model_rest_scale_ = model->local_scale();
        model_rest_known_ = true;
    }
    const auto& d = damage_;
    const float front = (d[0] + d[1]) * 0.5f, rear = (d[2] + d[3]) * 0.5f;
    const float left = (d[0] + d[2]) * 0.5f, right = (d[1] + d[3]) * 0.5f;
    // Each dented end is pushed in: the body gets shorter (or narrower) and shifts away from it.
    const float in_front = kMaxDent * front, in_rear = kMaxDent * rear;
    const float in_left = kMaxDent * left, in_right = kMaxDent * right;
    const glm::vec3 scale =
        model_rest_scale_ * glm::vec3(1.0f - in_left - in_right,
                                      1.0f - 0.5f * kMaxDent * std::max(front, rear),
                                      1.0f - in_front - in_rear);
    const glm::vec3 size = model_rest_scale_;  // the model is a unit shape scaled to the body
    const glm::vec3 shift{(in_left - in_right) * 0.5f * size.x, 0.0f,
                          (in_rear - in_front) * 0.5f * size.z};
    model->set_local_scale(scale);
    model->set_local_position(model_rest_position_ + shift);
}

}  // namespace vk
