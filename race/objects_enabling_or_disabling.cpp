/*
 * Turns two sets of nodes on and off in step with the activation of its own node.
 */
#include "race/objects_enabling_or_disabling.h"

namespace vk {

void ObjectsEnablingOrDisabling::on_activate() {
    // Only later activations switch here; before_first_frame does the first one.
    if (first_activation()) return;
    switch_groups();
}

void ObjectsEnablingOrDisabling::switch_groups() {
    if (EnableWithThis) EnableWithThis->set_active(true);
    if (DisableWithThis) DisableWithThis->set_active(false);
    for (const Ref<SceneNode>& node : EnableWithThisMultiple)
        if (node && !node->active_in_hierarchy()) node->set_active(true);
    // The test looks at the whole hierarchy: a node under an inactive parent is skipped and keeps
    // its own active flag.
    for (const Ref<SceneNode>& node : DisableWithThisMultiple)
        if (node && node->active_in_hierarchy()) node->set_active(false);
}

void ObjectsEnablingOrDisabling::on_deactivate() {
    // Without the option, the groups stay as the last activation left them.
    if (!NeedOnDisable) return;
    if (EnableWithThis) EnableWithThis->set_active(false);
    if (DisableWithThis) DisableWithThis->set_active(true);
    for (const Ref<SceneNode>& node : EnableWithThisMultiple)
        if (node && node->active_in_hierarchy()) node->set_active(false);
    for (const Ref<SceneNode>& node : DisableWithThisMultiple)
        if (node && !node->active_in_hierarchy()) node->set_active(true);
}

}  // namespace vk
