/*
 * Turns a loaded model into scene nodes that mirror its part tree. add_model_nodes starts at the
 * model's roots, and add_part goes down the children, handing the same material and layer to every
 * node. Only the mesh's name goes to the renderer, not its triangles.
 */
#include "scenes/content/model_nodes.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"

namespace vk {

std::shared_ptr<Material> model_material(const Model& model) {
    return std::make_shared<Material>(model.name);
}

MeshRenderer* add_model_mesh(SceneNode& node, const Model& model, int mesh,
                             std::shared_ptr<Material> material) {
    auto* renderer = node.add_script<MeshRenderer>();
    renderer->shape = MeshShape::Named;
    renderer->mesh_name = model_mesh_name(model.name, mesh);
    renderer->set_shared_material(std::move(material));
    return renderer;
}

namespace {
void add_part(SceneNode& parent, const Model& model, int index,
              const std::shared_ptr<Material>& material, int layer) {
    const ModelPart& part = model.parts[index];
    SceneNode* node = parent.create_child(part.name);
    node->set_layer(layer);
    node->set_local_position(part.position);
    node->set_local_rotation(part.rotation);
    node->set_local_scale(part.scale);
    // A negative mesh marks a part without one; its node is still made, because the children are
    // placed relative to it.
    if (part.mesh >= 0) add_model_mesh(*node, model, part.mesh, material);
    // The recursion ends only if the children form a tree.
    for (int child : part.children)
        add_part(*node, model, child, material, layer);
}
}  // namespace

void add_model_nodes(SceneNode& root, const Model& model, std::shared_ptr<Material> material,
                     int layer) {
    for (int index : model.roots)
        add_part(root, model, index, material, layer);
}

}  // namespace vk
