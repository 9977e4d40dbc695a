/*
 * Reads the car's wheels, speed and surroundings on each update_effect and switches particle
 * emitters to match: the wheels first, then the sides, then the exhaust flames. Collisions arrive
 * separately through on_collision_enter, which fires a burst and sets spark_timer_; update_sparks
 * counts that timer down, so both paths share the one sparks emitter. Without a VehicleController
 * an update changes nothing.
 */
#include "race/car_effects.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/effects/particle_emitter.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {

// What the tyres and the body can touch: the road, plain scenery and props.
constexpr LayerMask kSurfaceLayers =
    layer_bit(layers::Default) | layer_bit(layers::Ground) | layer_bit(layers::Prop);

void set_emitting(const Ref<ParticleEmitter>& emitter, bool on) {
    if (ParticleEmitter* e = emitter.get()) e->emitting = on;
}

}  // namespace

const HandlerTable& CarEffects::handler_table() {
    static const HandlerTable table("CarEffects");
    return table;
}

// Looked up on first use and again whenever the stored reference is empty, so callers must still
// expect null.
VehicleController* CarEffects::car() {
    if (!car_) car_ = node().get_script<VehicleController>();
    return car_.get();
}

void CarEffects::update_effect(float seconds) {
    VehicleController* vehicle = car();
    if (!vehicle) return;
    update_wheels(*vehicle);
    update_sparks(*vehicle, seconds);
    boosting_ = vehicle->permanent_gas || (rampBox && rampBox->active_in_hierarchy());
    for (const Ref<ParticleEmitter>& flame : flames)
        set_emitting(flame, boosting_);
}

void CarEffects::update_wheels(VehicleController& vehicle) {
    const SceneNode& body = node();
    glm::vec3 velocity{0.0f};
    if (const RigidBody* rigid = body.get_script<RigidBody>()) velocity = rigid->velocity();
    const float side_speed = std::abs(glm::dot(velocity, body.right()));
    const float forward = vehicle.forward_speed();
    const float speed = glm::length(velocity);
    const glm::vec3 up = body.up();

    for (int i = 0; i < 4; ++i) {
        // Cleared first, so a missing or airborne wheel ends up with both emitters switched off
        // below.
        smoking_[i] = dusty_[i] = false;
        const WheelCollider* wheel = vehicle.wheel(i);
        if (wheel && wheel->is_grounded()) {
            const SceneNode* model = wheel->model.get();
            const glm::vec3 centre = model ? model->position() : wheel->node().position();
            const float radius = wheel->settings.radius;
            // A little above the tyre's patch: the puffs start round the tread, not in the road.
            const glm::vec3 contact = centre - up * (radius * 0.6f);
            for (const Ref<ParticleEmitter>* emitter : {&smoke[i], &dust[i]})
                if (ParticleEmitter* e = emitter->get()) e->node().set_position(contact);

            // What the tyre stands on: a road piece smokes, anything else is dirt.
            RaycastHit hit;
            const bool on_something = raycast(centre, -up, radius + 0.5f, hit, kSurfaceLayers);
            const bool road = on_something && hit.node && hit.node->tag() == "Ground";

            const bool rear = i >= 2;
            // The 3 m/s floor keeps a car standing on its handbrake from counting as a slide.
            const bool handbraking =
                rear && vehicle.handbrake_input > 0.5f && std::abs(forward) > 3.0f;
            const bool spinning_up = wheel->settings.driven && vehicle.engine_running() &&
                                     vehicle.gas_input > 0.6f && std::abs(forward) < kLaunchSpeed;
            const bool sliding = wheel->slip() > kSlipForSmoke || side_speed > kSideSlipSpeed;
            const bool slipping = handbraking || spinning_up || sliding;
            // Smoke needs a slip and either road or no hit at all from the probe; dust needs a hit
            // that is not road. A wheel therefore never gives both: a slide on a surface tagged
            // "Ground" smokes, on any other it throws dust.
            smoking_[i] = slipping && !(on_something && !road);
            dusty_[i] = on_something && !road && (slipping || speed > kDustSpeed);
        }
        set_emitting(smoke[i], smoking_[i]);
        set_emitting(dust[i], dusty_[i]);
    }
}

void CarEffects::update_sparks(VehicleController& vehicle, float seconds) {
    const SceneNode& body = node();
    const glm::vec3 right = body.right();
    const float half_width = vehicle.handling.body_size.x * 0.5f;
    glm::vec3 velocity{0.0f};
    if (const RigidBody* rigid = body.get_script<RigidBody>()) velocity = rigid->velocity();
    const glm::vec3 centre = body.position();

    // The body's sides against a wall while the car runs along it.
    scraping_ = false;
    // The probes start at the car's centre, so half the width is added to the reach: a body 1.8 m
    // wide is probed out to 0.9 + 0.35 = 1.25 m. One emitter serves both sides, so the first side
    // that scrapes ends the loop.
    for (const float side : {-1.0f, 1.0f}) {
        RaycastHit hit;
        if (!raycast(centre, right * side, half_width + kScrapeReach, hit, kSurfaceLayers))
            continue;
        // Taking out the part of the velocity along the wall's normal leaves the speed along the
        // wall: (6, 0, 8) against the normal (1, 0, 0) leaves (0, 0, 8), and 8 m/s passes the 5
        // m/s limit.
        const glm::vec3 along = velocity - hit.normal * glm::dot(velocity, hit.normal);
        // A normal with |y| above 0.6 lies within about 53 degrees of the vertical, so the surface
        // is a floor or slope rather than a wall.
        if (glm::length(along) < kScrapeSpeed || std::abs(hit.normal.y) > 0.6f) continue;
        scraping_ = true;
        if (ParticleEmitter* e = sparks.get()) e->node().set_position(hit.point);
        break;
    }
    spark_timer_ = std::max(0.0f, spark_timer_ - seconds);
    set_emitting(sparks, scraping_ || spark_timer_ > 0.0f);
}

void CarEffects::on_collision_enter(const Collision& collision) {
    // A knock on a wall or rail, not the wheels meeting the road.
    if (!std::isfinite(collision.relative_speed) || collision.relative_speed < 3.0f) return;
    if (std::abs(collision.normal.y) > 0.6f) return;
    ParticleEmitter* e = sparks.get();
    if (!e) return;
    e->node().set_position(collision.point);
    e->burst(kHitSparks);
    // Set, not added to, so a run of quick hits keeps the sparks going for 0.25 s after the last
    // one.
    spark_timer_ = kSparkSeconds;
}

}  // namespace vk
