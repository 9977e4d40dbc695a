// car_engine_sound: the car's engine note. A looping hum whose pitch rises with the car's speed
// and whose volume follows the game's sound volume; silent while the engine is off, the sound is
// switched off or the game is paused.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/script.h"

namespace vk {

class AudioSource;

class car_engine_sound : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kIdlePitch = 0.7f;
    static constexpr float kTopPitch = 2.2f;
    static constexpr float kTopSpeed = 180;  // km/h at which the note tops out
    static constexpr float kVolume = 0.55f;

    AudioClipPtr hum;

    void before_first_frame() override;
    void every_frame() override;

    // The pitch at this speed: idle at a standstill, rising evenly, capped at the top.
    static float pitch_at(float kmh);

private:
    AudioSource* source_ = nullptr;
};

}  // namespace vk
