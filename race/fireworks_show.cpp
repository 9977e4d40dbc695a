#include "race/fireworks_show.h"

#include <iterator>

#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"
#include "engine/scene_node.h"

namespace vk {

namespace {
// Bright, far apart on the wheel, each readable against any of the skies.
const Color kShellColours[] = {{1.0f, 0.32f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f},
                               {0.35f, 0.85f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.45f, 1.0f},
                               {1.0f, 0.45f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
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
    timer_ = interval;
    fire_next();
}

void FireworksShow::update_effect(float seconds) {
    timer_ -= seconds;
    while (timer_ <= 0.0f) {
        fire_next();
        timer_ += interval;
    }
}

void FireworksShow::fire_next() {
    if (shells.empty()) return;
    const size_t index = static_cast<size_t>(next_) % shells.size();
    next_ = static_cast<int>((index + 1) % shells.size());
    ParticleEmitter* shell = shells[index].get();
    if (!shell) return;
    const glm::vec3 offset{random_.range(-area.x, area.x) * 0.5f,
                           height + random_.range(-area.y, area.y) * 0.5f,
                           random_.range(-area.z, area.z) * 0.5f};
    shell->node().set_local_position(offset);
    const Color colour =
        kShellColours[random_.range(0, static_cast<int>(std::size(kShellColours)))];
    // Solid for most of the sparks' flight, then a quick fade.
    shell->settings.color_start = {colour.r, colour.g, colour.b, 3.0f};
    shell->settings.color_end = {colour.r * 0.9f, colour.g * 0.7f, colour.b * 0.6f, 0.0f};
    shell->burst(sparks_per_shell);
    ++fired_;
}

}  // namespace vk
