// SlowMotion: the bullet-time effect scene events ask for. A request slows the game to 0.3 and
// holds it there for `bulletTimeAllowed` / `speed` seconds of game time; a request while the game
// runs slowed (by this or anything else) puts it back to normal speed instead. Someone else
// restoring the speed ends the effect too.
#pragma once

#include "engine/script.h"

namespace vk {

class SlowMotion : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kSlowScale = 0.3f;

    float currentBulletTimer = 0.0f;
    float bulletTimeAllowed = 1.0f;
    float speed = 5.0f;

    void before_first_frame() override;
    void every_frame() override;

    void StartSlowMo(float N_speed);
};

}  // namespace vk
