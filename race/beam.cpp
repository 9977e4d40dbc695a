/*
 * Drives a dissolve parameter over time with one routine per beam. Both public starts stop the
 * running routine first, so two runs never write opposing amounts to the same materials.
 */
#include "race/beam.h"

#include "engine/engine.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& Beam::handler_table() {
    static const HandlerTable table("Beam", {handler<&Beam::Materialize>("Materialize"),
                                             handler<&Beam::Dematerialize>("Dematerialize")});
    return table;
}

void Beam::set_amount(float amount) {
    if (EffectMaterials.empty()) {
        if (!SourceRenderer) SourceRenderer = node().get_script<MeshRenderer>();
        if (SourceRenderer) EffectMaterials = SourceRenderer->materials();
    }
    for (Material* material : EffectMaterials)
        if (material) material->set_float(kDissolve, amount);
}

void Beam::begin() {
    if (EffectSource && EffectSound) {
        EffectLength = EffectSound->length;
        EffectSource->play_one_shot(EffectSound);
    }
}

void Beam::Materialize() {
    stop_routine(running_);
    running_ = start_routine(run(true, false));
}

void Beam::Dematerialize(bool destroy_after) {
    stop_routine(running_);
    running_ = start_routine(run(false, destroy_after));
}

TimedRoutine Beam::run(bool materialise, bool destroy_after) {
    // Must come before the length is read, since it may replace EffectLength with the clip's
    // length.
    begin();
    // A sound of no length (or a length set to nothing) snaps to the end at once.
    const float length = EffectLength > 0.0f ? EffectLength : 0.0f;
    float remaining = length;
    while (remaining > 0.0f) {
        const float left = remaining / length;
        // With a length of 3 and 1.5 seconds left, both directions give 0.5; materialising falls
        // from 1, dematerialising rises from 0.
        set_amount(materialise ? left : 1.0f - left);
        remaining -= engine().time().delta;
        co_await next_frame();
    }
    // The loop's last amount falls just short of the end, so the exact final value is written
    // here.
    set_amount(materialise ? 0.0f : 1.0f);
    if (!materialise && destroy_after) node().destroy();
}

}  // namespace vk
