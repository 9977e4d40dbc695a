#include "scenes/effect_nodes.h"

#include <string>

#include "engine/effects/particle_emitter.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/air_strike.h"
#include "race/car_effects.h"
#include "race/car_status.h"
#include "race/custom_ai_car.h"
#include "race/fireworks_show.h"

namespace vk {

namespace {

// Callers give each emitter of an effect a different seed, so emitters that share a look, such as
// the four wheels' smoke, do not throw the same pattern. The returned pointer is for further
// wiring; the script sits on the new node.
ParticleEmitter* add_emitter(SceneNode& parent, const std::string& name,
                             const ParticleSettings& settings, uint64_t seed) {
    SceneNode* node = parent.create_child(name);
    auto* emitter = node->add_script<ParticleEmitter>();
    emitter->settings = settings;
    emitter->set_seed(seed);
    return emitter;
}

// --- looks ---

// Pale grey puffs that swell and drift up: read as smoke on dark asphalt without hiding it.
ParticleSettings tyre_smoke() {
    ParticleSettings s;
    // Room for the puffs alive at once: 18 a second living at most 1 s makes about 18, under the
    // 32 allowed. Check it again when raising the rate or the lifetime.
    s.capacity = 32;
    s.rate = 18.0f;
    s.lifetime_min = 0.6f;
    s.lifetime_max = 1.0f;
    s.speed_min = 0.3f;
    s.speed_max = 1.2f;
    s.spread_degrees = 60.0f;
    s.emit_radius = 0.15f;
    s.gravity = {0, 0.8f, 0};
    s.drag = 1.2f;
    s.size_start = 0.4f;
    s.size_end = 1.8f;
    s.color_start = {0.95f, 0.95f, 0.97f, 0.36f};
    s.color_end = {0.97f, 0.97f, 0.98f, 0.0f};
    return s;
}

// Low brown clouds off grass and dirt.
ParticleSettings dust() {
    // Speed, spread, emit radius and drag stay as the smoke has them; the lines below replace the
    // rest.
    ParticleSettings s = tyre_smoke();
    s.capacity = 36;
    s.rate = 16.0f;
    s.lifetime_min = 0.6f;
    s.lifetime_max = 1.0f;
    s.gravity = {0, 0.2f, 0};
    s.size_start = 0.6f;
    s.size_end = 2.0f;
    s.color_start = {0.58f, 0.47f, 0.33f, 0.45f};
    s.color_end = {0.66f, 0.56f, 0.42f, 0.0f};
    return s;
}

// Short, hot tongues out of the exhaust that ride with the car.
ParticleSettings exhaust_flame() {
    ParticleSettings s;
    s.capacity = 40;
    s.rate = 90.0f;
    s.lifetime_min = 0.14f;
    s.lifetime_max = 0.26f;
    s.speed_min = 5.0f;
    s.speed_max = 8.0f;
    // Backwards: -Z is the car's rear, the same side add_car_effects moves the flame nodes to.
    s.direction = {0, 0, -1};
    s.spread_degrees = 7.0f;
    s.size_start = 0.7f;
    s.size_end = 0.2f;
    // Not too hot: added over a bright sky, a white core would wash the colour out.
    s.color_start = {1.0f, 0.55f, 0.15f, 0.85f};
    s.color_end = {0.9f, 0.15f, 0.3f, 0.0f};
    s.blend = ParticleBlend::Additive;
    // Simulated relative to the node; in world space a fast car would leave its flames behind.
    s.space = ParticleSpace::Local;
    return s;
}

// Bright specks that fly back and fall.
ParticleSettings scrape_sparks() {
    ParticleSettings s;
    // At 90 a second and at most 0.55 s of life, about 50 sparks are alive together.
    s.capacity = 80;
    s.rate = 90.0f;
    s.lifetime_min = 0.25f;
    s.lifetime_max = 0.55f;
    s.speed_min = 3.0f;
    s.speed_max = 8.0f;
    s.direction = {0, 0.6f, -1};
    s.spread_degrees = 45.0f;
    s.gravity = {0, -9.81f, 0};
    s.size_start = 0.24f;
    s.size_end = 0.08f;
    s.color_start = {1.0f, 0.85f, 0.4f, 1.0f};
    s.color_end = {1.0f, 0.45f, 0.1f, 0.0f};
    s.blend = ParticleBlend::Additive;
    return s;
}

ParticleSettings fireball() {
    ParticleSettings s;
    s.capacity = 60;
    // The burst fills the whole capacity, so a larger burst needs a larger capacity too.
    s.burst_count = 60;
    s.lifetime_min = 0.4f;
    s.lifetime_max = 0.9f;
    s.speed_min = 2.0f;
    s.speed_max = 7.0f;
    s.spread_degrees = 80.0f;
    s.emit_radius = 1.0f;
    s.gravity = {0, 2.0f, 0};
    s.drag = 2.0f;
    s.size_start = 1.6f;
    s.size_end = 3.2f;
    s.color_start = {1.0f, 0.7f, 0.25f, 1.0f};
    s.color_end = {0.9f, 0.15f, 0.05f, 0.0f};
    s.blend = ParticleBlend::Additive;
    return s;
}

ParticleSettings explosion_smoke() {
    ParticleSettings s;
    s.capacity = 30;
    s.burst_count = 30;
    // Even the shortest-lived puff (1.4 s) outlasts the fireball's longest (0.9 s), so smoke
    // remains once the fire is gone.
    s.lifetime_min = 1.4f;
    s.lifetime_max = 2.4f;
    s.speed_min = 1.0f;
    s.speed_max = 3.5f;
    s.spread_degrees = 60.0f;
    s.emit_radius = 1.0f;
    s.gravity = {0, 1.5f, 0};
    s.drag = 0.8f;
    s.size_start = 1.5f;
    s.size_end = 5.0f;
    s.color_start = {0.2f, 0.19f, 0.18f, 0.7f};
    s.color_end = {0.35f, 0.34f, 0.33f, 0.0f};
    return s;
}

ParticleSettings debris_sparks() {
    // Keeps the scrape's gravity, colours and additive blend, but throws the sparks upwards,
    // faster and for longer.
    ParticleSettings s = scrape_sparks();
    s.capacity = 50;
    s.burst_count = 50;
    s.lifetime_min = 0.7f;
    s.lifetime_max = 1.3f;
    s.speed_min = 7.0f;
    s.speed_max = 15.0f;
    s.direction = {0, 1, 0};
    s.spread_degrees = 75.0f;
    s.size_start = 0.22f;
    s.size_end = 0.08f;
    return s;
}

// A ball of sparks thrown all round at the top of a rocket's climb; the drag stops their spread
// and gravity then brings them down in a shower.
ParticleSettings firework_shell() {
    ParticleSettings s;
    s.capacity = 120;
    s.lifetime_min = 1.4f;
    s.lifetime_max = 1.9f;
    s.speed_min = 12.0f;
    s.speed_max = 14.0f;
    s.spread_degrees = 180.0f;
    s.gravity = {0, -7.0f, 0};
    s.drag = 1.2f;
    s.size_start = 1.2f;
    s.size_end = 0.5f;
    // Covering, not adding: added over a daylight sky every colour turns white.
    s.blend = ParticleBlend::Alpha;
    s.real_time = true;
    return s;
}

// The rocket's way up: warm specks left behind it, sinking a little as they die.
ParticleSettings firework_trail() {
    ParticleSettings s;
    s.capacity = 60;
    s.rate = 70.0f;
    s.lifetime_min = 0.3f;
    s.lifetime_max = 0.55f;
    s.speed_min = 0.3f;
    s.speed_max = 1.2f;
    s.direction = {0, -1, 0};
    s.spread_degrees = 25.0f;
    s.gravity = {0, -2.0f, 0};
    s.size_start = 0.8f;
    s.size_end = 0.2f;
    s.color_start = {1.0f, 0.88f, 0.55f, 2.0f};
    s.color_end = {1.0f, 0.55f, 0.2f, 0.0f};
    s.real_time = true;
    return s;
}

// Green sparkles that rise round the car and ride with it: a medic kit at work.
ParticleSettings heal_glow() {
    ParticleSettings s;
    s.capacity = 70;
    s.burst_count = 60;
    s.lifetime_min = 0.8f;
    s.lifetime_max = 1.4f;
    s.speed_min = 1.2f;
    s.speed_max = 2.8f;
    s.direction = {0, 1, 0};
    s.spread_degrees = 30.0f;
    s.emit_radius = 1.6f;
    s.gravity = {0, 1.0f, 0};
    s.drag = 0.6f;
    s.size_start = 0.55f;
    s.size_end = 0.2f;
    // Covering, not adding, so the green stays green over snow.
    s.color_start = {0.35f, 1.0f, 0.5f, 2.0f};
    s.color_end = {0.75f, 1.0f, 0.8f, 0.0f};
    s.space = ParticleSpace::Local;
    return s;
}

// The air strike's shell on its way down: a hot streak it leaves in the sky.
ParticleSettings strike_streak() {
    ParticleSettings s;
    s.capacity = 120;
    s.rate = 180.0f;
    s.lifetime_min = 0.3f;
    s.lifetime_max = 0.5f;
    s.speed_min = 0.2f;
    s.speed_max = 1.0f;
    s.spread_degrees = 180.0f;
    s.size_start = 1.1f;
    s.size_end = 0.3f;
    s.color_start = {1.0f, 0.75f, 0.35f, 2.0f};
    s.color_end = {0.6f, 0.6f, 0.6f, 0.0f};
    return s;
}

}  // namespace

void add_car_effects(SceneNode& car) {
    auto* effects = car.add_script<CarEffects>();
    SceneNode* holder = car.create_child("effects");
    const char* const wheels[4] = {"front_left", "front_right", "rear_left", "rear_right"};
    for (int i = 0; i < 4; ++i) {
        effects->smoke[i] =
            add_emitter(*holder, std::string("tyre_smoke_") + wheels[i], tyre_smoke(), 11 + i);
        effects->dust[i] = add_emitter(*holder, std::string("dust_") + wheels[i], dust(), 21 + i);
    }
    // The exhaust pipes sit under the rear bumper.
    glm::vec3 body{1.8f, 0.7f, 4.2f};
    if (const auto* vehicle = car.get_script<VehicleController>())
        body = vehicle->handling.body_size;
    for (int side = 0; side < 2; ++side) {
        ParticleEmitter* flame = add_emitter(*holder, side == 0 ? "flame_left" : "flame_right",
                                             exhaust_flame(), 31 + side);
        flame->node().set_local_position(
            {(side == 0 ? -0.5f : 0.5f), -body.y * 0.2f, -body.z * 0.5f - 0.1f});
        effects->flames[side] = flame;
    }
    effects->sparks = add_emitter(*holder, "sparks", scrape_sparks(), 41);
    add_emitter(*holder, "heal", heal_glow(), 42);
    if (const auto* status = car.get_script<CarStatus>()) effects->rampBox = status->rampBox;
}

void add_explosion_effect(SceneNode& root) {
    int seed = 51;
    for (const auto& [name, look] :
         {std::pair{"fire", fireball()}, std::pair{"smoke", explosion_smoke()},
          std::pair{"debris", debris_sparks()}}) {
        // Fire, smoke and debris get seeds 51, 52 and 53 in list order.
        ParticleEmitter* emitter = add_emitter(root, name, look, seed++);
        emitter->node().set_local_position({0, 0.8f, 0});
        emitter->burst_on_activate = true;
    }
}

void add_air_strike(SceneNode& node) {
    auto* strike = node.add_script<AirStrike>();
    strike->streak = add_emitter(node, "strike_streak", strike_streak(), 81);
    strike->explosion = Template{"air_strike_explosion", [](SceneNode& root) {
                                     add_explosion_effect(root);
                                     root.add_script<AI_Car_Explosion>()->seconds = 2.6f;
                                 }};
}

void add_fireworks(SceneNode& fireworks) {
    auto* show = fireworks.add_script<FireworksShow>();
    // Enough slots that a rocket never takes one whose sparks are still falling.
    for (int i = 0; i < 6; ++i) {
        show->trails.emplace_back(
            add_emitter(fireworks, "trail_" + std::to_string(i), firework_trail(), 71 + i));
        show->shells.emplace_back(
            add_emitter(fireworks, "shell_" + std::to_string(i), firework_shell(), 61 + i));
    }
}

}  // namespace vk
