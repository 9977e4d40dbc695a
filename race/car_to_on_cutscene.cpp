/*
 * Activation shows the one cutscene model that matches the current car number and hangs the driver
 * and the effect under that car's mounts. The door message looks the model up again, so it follows
 * the number held at that moment.
 */
#include "race/car_to_on_cutscene.h"

#include "engine/animation/animator.h"
#include "engine/scene_node.h"
#include "state/game_data.h"

namespace vk {

namespace {

// Gives null both for a number outside the list and for an empty slot, so callers need a single
// check: with six entries, 5 is the last usable number and 6 gives null.
SceneNode* entry(const std::vector<Ref<SceneNode>>& list, int car) {
    return car >= 0 && car < static_cast<int>(list.size()) ? list[car].get() : nullptr;
}

}  // namespace

const HandlerTable& CarToOnCutscene::handler_table() {
    static const HandlerTable table("CarToOnCutscene",
                                    {handler<&CarToOnCutscene::PlayDoorOpen>("PlayDoorOpen"),
                                     handler<&CarToOnCutscene::PlayVocal>("PlayVocal")});
    return table;
}

SceneNode* CarToOnCutscene::shown_car() const {
    return entry(CutsceneCar, game_data::get_Instance()->ist_weapon_no());
}

bool CarToOnCutscene::has_copy(int car) const {
    return entry(CutsceneCar, car) != nullptr;
}

void CarToOnCutscene::on_activate() {
    const int car = game_data::get_Instance()->ist_weapon_no();
    // All models go off first, so a number without a model shows none.
    for (const Ref<SceneNode>& model : CutsceneCar)
        if (model) model->set_active(false);
    if (SceneNode* model = entry(CutsceneCar, car)) model->set_active(true);
    // A list too short for this car leaves the driver and the effect where they are.
    if (SceneNode* seat = entry(DriverParent, car); seat && Driver) Driver->set_parent(seat, false);
    if (SceneNode* mount = entry(CarParticleParent, car); mount && CarParticle)
        CarParticle->set_parent(mount, false);
}

void CarToOnCutscene::PlayDoorOpen() {
    if (SceneNode* model = shown_car())
        if (auto* animator = model->get_script<Animator>()) animator->set_trigger("OpenDoor");
}

}  // namespace vk
