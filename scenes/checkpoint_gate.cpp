/*
 * Wraps a gate model in a template that does its work when built: the model is asked for then, and
 * plain shapes take over if there is none.
 */
#include "scenes/checkpoint_gate.h"

#include "engine/scene_node.h"
#include "race/checkpoint_gate.h"
#include "race/checkpoints.h"
#include "scenes/content/model_nodes.h"
#include "scenes/race_content.h"

namespace vk {

Template checkpoint_gate_template(ModelPtr gate) {
    // Captured by value, so the template shares ownership of the model source and can be built
    // after the caller's pointer is gone.
    return Template{"checkpoint_marker", [gate](SceneNode& root) {
                        const Model* model = gate->get();
                        if (!model) {  // its file will not load: the gate of plain shapes
                            checkpoint_marker_template().build(root);
                            return;
                        }
                        add_model_nodes(root, *model, model_material(*model), 0);
                        auto* mark = root.add_script<point_Checked>();
                        // Made anew in each build, so no two markers share this material.
                        mark->checkedMaterial = std::make_shared<Material>("checkpoint passed");
                        mark->checkedMaterial->set_color({0.35f, 1.0f, 0.45f, 1.0f});
                        root.add_script<checkpoint_gate_fit>();
                    }};
}

}  // namespace vk
