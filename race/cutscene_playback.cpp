/*
 * Brackets a cutscene. Activation stores the speed of the incoming car and posts CutsceneStarted,
 * and the camera is then re-aimed after every frame. end_cutscene hands the stored speed to
 * game_starter, which replaces the car, so activation has to come first.
 */
#include "race/cutscene_playback.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_node.h"
#include "race/beam_controller.h"
#include "race/game_starter.h"
#include "race/race_events.h"

namespace vk {

namespace {

game_starter* race_starter() {
    SceneNode* node = find_with_tag("gamestarter");
    return node ? node->get_script<game_starter>() : nullptr;
}

}  // namespace

const HandlerTable& CutscenePlayback::handler_table() {
    static const HandlerTable table("CutscenePlayback",
                                    {handler<&CutscenePlayback::end_cutscene>("end_cutscene")});
    return table;
}

void CutscenePlayback::on_activate() {
    // Cleared first, so a run that finds no car or body resumes at zero, not at an earlier run's
    // speed.
    entry_speed_ = 0.0f;
    if (game_starter* starter = race_starter()) {
        // The car that drove in is still on when its zone starts the cutscene.
        if (starter->Player_Car)
            if (auto* body = starter->Player_Car->get_script<RigidBody>())
                entry_speed_ = glm::length(body->velocity());
    }
    engine().bus().post(CutsceneStarted{});
    aim();
}

void CutscenePlayback::after_every_frame() {
    aim();
}

void CutscenePlayback::aim() {
    if (!camera || !subject) return;
    const glm::vec3 to = subject->position() - camera->position();
    // Normalising a near-zero vector gives no usable direction, so the camera keeps its last
    // rotation.
    if (glm::length(to) < 1e-3f) return;
    camera->set_rotation(glm::quatLookAtLH(glm::normalize(to), glm::vec3(0, 1, 0)));
}

void CutscenePlayback::end_cutscene() {
    game_starter* starter = race_starter();
    if (starter && resume_point) {
        starter->resume_after_cutscene(*resume_point, entry_speed_);
        // Player_Car is read again here because resume_after_cutscene destroys the old car and
        // spawns another.
        if (starter->Player_Car) add_beams(*starter->Player_Car)->BeamIn();
    }
    node().set_active(false);
}

}  // namespace vk
