/*
 * Reports a car entering a trigger through onStatusChange, with the point's number and the car.
 */
#include "race/way_point.h"

#include "engine/scene_node.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& WayPoint::handler_table() {
    static const HandlerTable table("WayPoint");
    return table;
}

void WayPoint::on_trigger_enter(SceneNode& other) {
    if (other.tag() == "car") run_state().onStatusChange.raise(Id, &other);
}

const HandlerTable& wayPoints_Container::handler_table() {
    static const HandlerTable table("wayPoints_Container");
    return table;
}

void wayPoints_Container::before_first_frame() {
    // Slot 0 is skipped and an empty slot still uses up its number: {a, b, empty, d} gives b 1 and
    // d 3.
    for (size_t i = 1; i < wayPoints.size(); ++i)
        if (wayPoints[i])
            if (auto* point = wayPoints[i]->get_script<WayPoint>()) point->Id = static_cast<int>(i);
}

}  // namespace vk
