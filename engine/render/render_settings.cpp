#include "engine/render/render_settings.h"

#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace vk {

const char* fog_mode_name(FogMode mode) {
    switch (mode) {
        case FogMode::Linear:
            return "linear";
        case FogMode::Exponential:
            return "exponential";
        case FogMode::ExponentialSquared:
            return "exponential squared";
    }
    return "unknown";
}

float RenderSettings::fog_visibility(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    float visibility = 1.0f;
    switch (fog_mode) {
        case FogMode::Linear: {
            const float span = fog_end - fog_start;
            // A zero or reversed span is a wall of fog at fog_end.
            if (span <= 0.0f) return distance < fog_end ? 1.0f : 0.0f;
            visibility = (fog_end - distance) / span;
            break;
        }
        case FogMode::Exponential:
            visibility = std::exp(-fog_density * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float d = fog_density * distance;
            visibility = std::exp(-d * d);
            break;
        }
    }
    if (!std::isfinite(visibility)) return 1.0f;
    return std::clamp(visibility, 0.0f, 1.0f);
}

RenderSettings& RenderSettings::current() {
    // Each scene keeps its own set, so one level's fog never leaks into the next scene.
    if (Engine* running = Engine::current()) return running->active_scene().render_settings;
    static RenderSettings outside_any_engine;
    return outside_any_engine;
}

void RenderSettings::reset() {
    current() = RenderSettings{};
}

}  // namespace vk
