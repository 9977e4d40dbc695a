/*
 * Supplies the light's empty handler table and reads its direction from the node.
 */
#include "engine/render/light.h"

#include "engine/scene_node.h"

namespace vk {

const HandlerTable& Light::handler_table() {
    static const HandlerTable table("Light", {});
    return table;
}

glm::vec3 Light::direction() const {
    return node().forward();
}

}  // namespace vk
