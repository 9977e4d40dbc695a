// BeamController: plays the materialise effect on every Beam beneath it. BeamIn takes a second on
// the first two levels and three seconds from the third on (a beam with its own sound takes the
// sound's length); BeamOut always takes three and may destroy the beams' nodes at its end.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/script.h"
#include "race/beam.h"

namespace vk {

class BeamController : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kShortBeam = 1.0f;  // seconds, levels 1 and 2
    static constexpr float kLongBeam = 3.0f;   // seconds, from level 3, and every beam-out

    std::vector<Ref<Beam>> BeamObjects;  // found beneath the node when empty
    Ref<AudioSource> EffectSource;
    AudioClipPtr EffectSound;
    bool PlaySound = false;
    float EffectLength = kLongBeam;

    void before_first_frame() override;

    void BeamIn();
    void BeamOut(bool Destroy);
    void do_it() { BeamOut(false); }

private:
    void find_beams();
};

// Gives every renderer beneath `root` a Beam and `root` a controller over them, which it returns.
BeamController* add_beams(SceneNode& root);

}  // namespace vk
