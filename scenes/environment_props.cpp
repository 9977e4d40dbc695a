/*
 * Builds one spawner and fills its two lists: templates in the order of prop_models, and objectIDs
 * in the order of prop_markers. Nothing is drawn here. A template holds a name and a function that
 * dresses the node handed to it later, while a marker carries a pose, a scale and an id.
 */
#include "scenes/environment_props.h"

#include <string>

#include "engine/physics/physics_layers.h"
#include "engine/scene_node.h"
#include "race/object_spawner.h"
#include "scenes/content/model_nodes.h"

namespace vk {

void add_environment_props(SceneNode& root, const EnvironmentData& environment) {
    SceneNode* holder = root.create_child("props");
    auto* spawner = holder->add_script<ObjectSpawner>();
    for (const ModelPtr& model : environment.prop_models) {
        // An empty template holds the missing model's place, so templates[i] still stands for
        // prop_models[i]; skipping it would shift the later ones.
        if (!model) {
            spawner->templates.push_back(Template{});  // its markers log and are left out
            continue;
        }
        // One material for every copy: the window then draws them all in one go.
        const std::string name = model->file().stem().string();
        const auto material = std::make_shared<Material>(name);
        // The function keeps its own copies of the two pointers. A model that gives null when it
        // runs leaves the prop with its layer and no look.
        spawner->templates.push_back(Template{name, [model, material](SceneNode& prop) {
                                                  prop.set_layer(layers::Prop);
                                                  if (const Model* look = model->get())
                                                      add_model_nodes(prop, *look, material,
                                                                      layers::Prop);
                                              }});
    }
    SceneNode* markers = holder->create_child("prop_markers");
    for (size_t i = 0; i < environment.prop_markers.size(); ++i) {
        const PropMarker& data = environment.prop_markers[i];
        SceneNode* marker = markers->create_child("prop_marker_" + std::to_string(i));
        marker->set_local_position(data.pose.position);
        marker->set_local_euler_angles(data.pose.rotation);
        marker->set_local_scale(data.scale);
        marker->add_script<PropID>()->PropIdNumber = data.id;
        spawner->objectIDs.emplace_back(marker);
    }
}

}  // namespace vk
