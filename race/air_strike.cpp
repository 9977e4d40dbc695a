/*
 * Answers a "strike" message by choosing a point to hit and starting a routine that drops a streak
 * onto it over several frames. The point is a computer car within reach of the player, or failing
 * that a spot on the road ahead. Damage or the explosion comes only when the fall ends.
 */
#include "race/air_strike.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/scene_node.h"
#include "race/car_status.h"

namespace vk {

const HandlerTable& AirStrike::handler_table() {
    static const HandlerTable table("AirStrike", {handler<&AirStrike::strike>("strike")});
    return table;
}

void AirStrike::on_create() {
    node().set_tag(kTag);
}

void AirStrike::strike() {
    const SceneNode* player = find_with_tag("car");
    if (!player) return;
    // The nearest computer car still running; a wreck is no target.
    SceneNode* target = nullptr;
    float nearest = kReach;
    for (SceneNode* car : engine().find_all_with_tag("AI_Car")) {
        const auto* status = car->get_script<CarStatus>();
        // A car without a CarStatus still counts as running.
        if (status && status->Ai_CarHealth <= 0) continue;
        const float distance = glm::length(car->position() - player->position());
        // Starting from kReach makes it the range limit too; a car exactly that far away
        // qualifies.
        if (distance <= nearest) {
            nearest = distance;
            target = car;
        }
    }
    glm::vec3 forward = player->forward();
    forward.y = 0.0f;
    // Looking straight up or down leaves almost nothing after flattening, and normalizing a zero
    // vector would give NaN.
    if (glm::length(forward) < 1e-3f) forward = {0, 0, 1};
    const glm::vec3 at =
        target ? target->position() : player->position() + glm::normalize(forward) * kAheadOnRoad;
    start_routine(fall(target, at));
}

TimedRoutine AirStrike::fall(Ref<SceneNode> target, glm::vec3 at) {
    // Down at a slant from behind the player's view, so the streak reads as coming from the sky.
    const glm::vec3 from = at + glm::vec3(-6.0f, kFallFrom, -12.0f);
    if (streak) {
        streak->node().set_position(from);
        streak->emitting = true;
    }
    float fallen = 0.0f;
    while (fallen < kFallSeconds) {
        co_await next_frame();
        fallen += engine().time().delta;
        // Aim is taken anew each frame, so the streak follows a moving car: at half of
        // kFallSeconds it is midway between its fixed start and the car's current position.
        const glm::vec3 aim = target ? target->position() : at;
        const float share = fallen < kFallSeconds ? fallen / kFallSeconds : 1.0f;
        if (streak) streak->node().set_position(from + (aim - from) * share);
    }
    if (streak) streak->emitting = false;
    const glm::vec3 hit = target ? target->position() : at;
    last_target_ = hit;
    ++landed_;
    // A computer car bursts with its own explosion and sound; the road gets ours.
    if (target) {
        send_message(target.get(), "make_damage", kDamage);
        co_return;
    }
    if (explosion) engine().spawn(explosion, hit, glm::quat(1, 0, 0, 0));
    if (SceneNode* sound = find_with_tag("interactive_sound")) send_message(sound, "play_explode");
}

}  // namespace vk
