// AirStrike: what an air strike from the race's item button does. A shell streaks down out of the
// sky on the nearest computer car within reach and wrecks it; with none about it lands on the
// road ahead of the player, harmlessly, so the player still sees what the button does. On the
// race's node tagged "air_strike"; the item controller calls it once it has spent the strike.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class ParticleEmitter;

class AirStrike : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr const char* kTag = "air_strike";
    static constexpr float kReach = 250.0f;       // metres from the player a target may be
    static constexpr float kAheadOnRoad = 30.0f;  // metres ahead where a strike with none lands
    static constexpr float kFallSeconds = 0.45f;  // the shell's fall, game time
    static constexpr float kDamage = 150.0f;      // more than a computer car's health
    static constexpr float kFallFrom = 45.0f;     // metres above the target it appears

    Ref<ParticleEmitter> streak;  // the shell's trail on the way down
    Template explosion;           // where a strike lands on the road

    void on_create() override;
    void strike();

    int strikes_landed() const { return landed_; }
    // Where the last strike came down.
    std::optional<glm::vec3> last_target() const { return last_target_; }

private:
    TimedRoutine fall(Ref<SceneNode> target, glm::vec3 at);

    int landed_ = 0;
    std::optional<glm::vec3> last_target_;
};

}  // namespace vk
