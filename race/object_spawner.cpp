/*
 * Fills a level with props before its first frame: each marker's PropID picks a template, and the
 * copy takes the marker's place, rotation and size.
 */
#include "race/object_spawner.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& PropID::handler_table() {
    static const HandlerTable table("PropID");
    return table;
}

const HandlerTable& ObjectSpawner::handler_table() {
    static const HandlerTable table("ObjectSpawner");
    return table;
}

void ObjectSpawner::SetEndPoint(SceneNode* obj) {
    EndPoint = obj;
    if (obj) obj->set_parent(&node(), true);
}

namespace {
// The first three columns are the node's axes in world space, so their lengths are its scale with
// the parents' included: 2 under a parent of 3 gives 6.
glm::vec3 world_scale(const SceneNode& node) {
    const glm::mat4 m = node.world_matrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}
}  // namespace

void ObjectSpawner::before_first_frame() {
    SceneNode* parent = node().create_child("Prop Parent");
    for (size_t i = 0; i < objectIDs.size(); ++i) {
        SceneNode* marker = objectIDs[i].get();
        const PropID* id = marker ? marker->get_script<PropID>() : nullptr;
        // A marker that is gone has no number to read: its place in the list stands in for it.
        const int number = id ? id->PropIdNumber : static_cast<int>(i);
        // A number outside the list is skipped without a log line. Markers with no PropID pass
        // through, but the next test stops on `!id` before it indexes templates.
        if (id && (number < 0 || static_cast<size_t>(number) >= templates.size())) continue;
        if (!id || !templates[number]) {
            Log::error("Prefab or Spawn Point is not set for object ID: " + std::to_string(number));
            continue;
        }
        SceneNode* prop = spawn(templates[number], marker->position(), marker->rotation(), parent);
        if (prop) prop->set_local_scale(world_scale(*marker));
    }
}

}  // namespace vk
