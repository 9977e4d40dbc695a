/*
 * Fans one call out to a list of beams, and can also set up a model by attaching a Beam to each
 * renderer under it. The list is filled once and then kept, so beams should be in place before the
 * first search.
 */
#include "race/beam_controller.h"

#include "engine/scene_node.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& BeamController::handler_table() {
    static const HandlerTable table("BeamController", {handler<&BeamController::BeamIn>("BeamIn"),
                                                       handler<&BeamController::BeamOut>("BeamOut"),
                                                       handler<&BeamController::do_it>("do_it")});
    return table;
}

void BeamController::find_beams() {
    if (!BeamObjects.empty()) return;
    std::vector<Beam*> found;
    node().get_scripts_in_children<Beam>(found, true);
    for (Beam* beam : found)
        BeamObjects.emplace_back(beam);
}

void BeamController::before_first_frame() {
    find_beams();
}

void BeamController::BeamIn() {
    find_beams();
    const float length = run_state().level_no < 3 ? kShortBeam : kLongBeam;
    for (const Ref<Beam>& beam : BeamObjects) {
        if (!beam) continue;
        // Set before the start, because the routine reads the length as it begins; a beam with its
        // own source and clip then overrides it.
        beam->EffectLength = length;
        beam->Materialize();
    }
}

// Does not search for beams itself; it works on the list that the first frame or BeamIn has
// filled.
void BeamController::BeamOut(bool Destroy) {
    for (const Ref<Beam>& beam : BeamObjects) {
        if (!beam) continue;
        beam->EffectLength = kLongBeam;
        beam->Dematerialize(Destroy);
    }
}

BeamController* add_beams(SceneNode& root) {
    std::vector<MeshRenderer*> renderers;
    root.get_scripts_in_children<MeshRenderer>(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        // Skipping renderers that already have a Beam makes a repeated call harmless.
        if (renderer->node().get_script<Beam>()) continue;
        auto* beam = renderer->node().add_script<Beam>();
        beam->SourceRenderer = renderer;
    }
    auto* controller = root.get_script<BeamController>();
    return controller ? controller : root.add_script<BeamController>();
}

}  // namespace vk
