/*
 * Marks a checkpoint as passed once, with a sound message and a new banner material, and
 * separately puts a level object back at the position it had when first activated.
 */
#include "race/checkpoints.h"

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace vk {

const HandlerTable& point_Checked::handler_table() {
    static const HandlerTable table("point_Checked",
                                    {handler<&point_Checked::_checked>("_checked")});
    return table;
}

void point_Checked::before_first_frame() {
    if (auto* look = node().get_script_in_children<MeshRenderer>(true))
        _mat = look->shared_material();
}

void point_Checked::_checked() {
    if (is_checked) return;
    if (SceneNode* sound = find_with_tag("interactive_sound"))
        send_message(sound, "play_CheckPoint");
    // Set ahead of the material check, so a checkpoint without a checkedMaterial still sounds only
    // once.
    is_checked = true;
    if (!checkedMaterial) return;
    std::vector<MeshRenderer*> looks;
    node().get_scripts_in_children<MeshRenderer>(looks, true);
    for (MeshRenderer* look : looks)
        if (look->node().name() == "banner") look->set_shared_material(checkedMaterial);
}

const HandlerTable& CheckPointManager::handler_table() {
    static const HandlerTable table("CheckPointManager");
    return table;
}

const HandlerTable& reset_position::handler_table() {
    static const HandlerTable table("reset_position");
    return table;
}

void reset_position::on_activate() {
    // Recorded on the first activation only; recording again would store wherever the object has
    // moved to since.
    if (!once_time) {
        once_time = true;
        my_orignal_position = node().position();
        my_orignal_rotation = node().local_rotation();
    }
    node().set_position(my_orignal_position);
    node().set_rotation(my_orignal_rotation);
}

}  // namespace vk
