// Beam: the materialise effect on one renderer. Its materials' "_DisintegrateAmount" runs from 1
// (dissolved) to 0 (solid) over EffectLength seconds, or back the other way; the window's scene
// shader eats the surface away by that amount. A beam with its own sound lasts as long as the
// sound.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/script.h"

namespace vk {

class Beam : public Script {
public:
    static constexpr const char* kDissolve = "_DisintegrateAmount";  // 1 gone .. 0 solid

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<AudioSource> EffectSource;
    AudioClipPtr EffectSound;
    Ref<MeshRenderer> SourceRenderer;        // the own node's renderer when not set
    std::vector<Material*> EffectMaterials;  // the renderer's own copies, taken on first use
    float EffectLength = 3.0f;               // seconds

    // Start the countdowns; a second call replaces the running one.
    void Materialize();
    void Dematerialize(bool destroy_after);

    // Sets the parameter on every material (taking them first when needed).
    void set_amount(float amount);

private:
    TimedRoutine run(bool materialise, bool destroy_after);
    void begin();
    RoutineHandle running_;
};

}  // namespace vk
