#include "race/fireworks_show.h"

#include <algorithm>
#include <iterator>

#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"
#include "engine/scene_node.h"

namespace vk {

namespace {
// Bright, far apart on the wheel, each readable against any of the skies (white is not: through
// the fog it reads as beige).
const Color kShellColours[] = {{1.0f, 0.32f, 0.25f, 1.0f},
                               {1.0f, 0.85f, 0.3f, 1.0f},
                               {0.35f, 0.85f, 1.0f, 1.0f},
                               {0.5f, 1.0f, 0.45f, 1.0f},
                               {1.0f, 0.45f, 0.95f, 1.0f}};
// Share of its climb the first rocket has behind it when the show starts.
constexpr float kHeadStart = 0.7f;
}  // namespace

const HandlerTable& FireworksShow::handler_table() {
    static const HandlerTable table("FireworksShow");
    return table;
}

void FireworksShow::on_activate() {
    ParticleEffect::on_activate();
    // Beyond the finish the car has just crossed, where the chase view looks.
    if (SceneNode* finish = find_with_tag("win"))
        node().set_position(finish->position() + finish->forward() * distance_ahead);
    flights_.clear();
    timer_ = interval;
    // The first one is already high up: the player sees a burst before the result panel opens.
    launch_next();
    if (!flights_.empty()) {
        flights_.back().age = rise_time * kHeadStart;
        fly(flights_.back(), 0.0f);
    }
}

void FireworksShow::update_effect(float seconds) {
    for (Flight& flight : flights_)
        fly(flight, seconds);
    std::erase_if(flights_, [this](const Flight& flight) { return flight.age >= rise_time; });
    timer_ -= seconds;
    while (timer_ <= 0.0f) {
        launch_next();
        timer_ += interval;
    }
}

void FireworksShow::launch_next() {
    const size_t slots = std::min(trails.size(), shells.size());
    if (slots == 0) return;
    Flight flight;
    flight.slot = next_ % slots;
    next_ = (flight.slot + 1) % slots;
    const float x = random_.range(-area.x, area.x) * 0.5f;
    const float z = random_.range(-area.z, area.z) * 0.5f;
    flight.from = {x, 0.0f, z};
    // A little lean, so the rockets fan out rather than climb in a row.
    flight.to = {x + random_.range(-2.0f, 2.0f), height + random_.range(-area.y, area.y) * 0.5f,
                 z + random_.range(-1.0f, 1.0f)};
    if (ParticleEmitter* trail = trails[flight.slot].get()) {
        trail->node().set_local_position(flight.from);
        trail->emitting = true;
    }
    flights_.push_back(flight);
    ++launched_;
}

void FireworksShow::fly(Flight& flight, float seconds) {
    flight.age = std::min(flight.age + seconds, rise_time);
    // Fast off the ground, slowing towards the top, as a rocket does.
    const float t = flight.age / rise_time;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    ParticleEmitter* trail = trails[flight.slot].get();
    if (trail) trail->node().set_local_position(flight.from + (flight.to - flight.from) * eased);
    if (flight.age < rise_time) return;
    if (trail) trail->emitting = false;
    burst(flight);
}

void FireworksShow::burst(const Flight& flight) {
    ParticleEmitter* shell = shells[flight.slot].get();
    if (!shell) return;
    shell->node().set_local_position(flight.to);
    const Color colour =
        kShellColours[random_.range(0, static_cast<int>(std::size(kShellColours)))];
    // Solid for most of the sparks' fall, then a quick fade.
    shell->settings.color_start = {colour.r, colour.g, colour.b, 3.0f};
    shell->settings.color_end = {colour.r * 0.9f, colour.g * 0.7f, colour.b * 0.6f, 0.0f};
    shell->burst(sparks_per_shell);
    ++fired_;
}

}  // namespace vk
