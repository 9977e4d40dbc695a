/*
 * Keeps a list of material slots, each flagged as shared or as this renderer's own copy. Setting a
 * material marks its slot shared, and the first material() call on that slot swaps in a private
 * instance.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene_node.h"

namespace vk {

const char* mesh_shape_name(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return "box";
        case MeshShape::Wedge:
            return "wedge";
        case MeshShape::Cylinder:
            return "cylinder";
        case MeshShape::Sphere:
            return "sphere";
        case MeshShape::Plane:
            return "plane";
        case MeshShape::Named:
            return "named";
        case MeshShape::Built:
            return "built";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "unknown";
}

const HandlerTable& MeshRenderer::handler_table() {
    static const HandlerTable table("MeshRenderer", {});
    return table;
}

std::shared_ptr<Material> MeshRenderer::shared_material() const {
    return shared_material(0);
}

std::shared_ptr<Material> MeshRenderer::shared_material(size_t slot) const {
    return slot < slots_.size() ? slots_[slot].material : nullptr;
}

void MeshRenderer::set_shared_material(size_t slot, std::shared_ptr<Material> material) {
    // Setting slot 2 on an empty list also creates slots 0 and 1, both without a material.
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = {std::move(material), false};
}

void MeshRenderer::set_shared_materials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& material : materials)
        slots_.push_back({std::move(material), false});
}

// The copy replaces the shared material in the slot, so shared_material() returns the copy from
// then on and edits to the original no longer reach this renderer. The slot owns the result;
// setting another material there can leave the raw pointer dangling.
Material* MeshRenderer::material(size_t slot) {
    if (slot >= slots_.size() || !slots_[slot].material) return nullptr;
    Slot& entry = slots_[slot];
    if (!entry.own_copy) {
        entry.material = entry.material->instance();
        entry.own_copy = true;
    }
    return entry.material.get();
}

// Index i matches slot i. Calling this makes a copy for every filled slot, even if the caller only
// reads.
std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> own;
    for (size_t i = 0; i < slots_.size(); ++i)
        own.push_back(material(i));
    return own;
}

bool MeshRenderer::owns_material(size_t slot) const {
    return slot < slots_.size() && slots_[slot].own_copy;
}

MeshRenderer* add_coloured_mesh(SceneNode& node, MeshShape shape, glm::vec3 size, Color colour) {
    auto* renderer = node.add_script<MeshRenderer>();
    renderer->shape = shape;
    renderer->size = size;
    auto material = std::make_shared<Material>(node.name());
    material->set_color(colour);
    renderer->set_shared_material(std::move(material));
    return renderer;
}

}  // namespace vk
