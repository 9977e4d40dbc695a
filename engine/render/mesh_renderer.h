// MeshRenderer: draws one shape on its node with one material per slot.
//
// The shape is built in the node's local space, centred on the node, `size` across, and then
// scaled by the node's transform:
//   Box       size.x wide, size.y tall, size.z long
//   Wedge     a ramp: the box's footprint, height 0 at the -Z end rising to size.y at +Z,
//             so a car driving forward (+Z) climbs it
//   Cylinder  axis along Y, size.x across, size.y tall
//   Sphere    size.x across
//   Plane     flat in XZ, facing +Y, size.x by size.z
//   Named     the mesh asset `mesh_name`, scaled by size
//   Built     `built_mesh`, made by the game (a level's road); drawn only as static geometry
//
// Materials: shared_material() is the one given by the scene, which other renderers may share.
// material() is this renderer's own copy, made on first use, so that flashing one car does not
// flash every car with the same paint.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/built_mesh.h"
#include "engine/render/material.h"
#include "engine/script.h"

namespace vk {

enum class MeshShape { Box, Wedge, Cylinder, Sphere, Plane, Named, Built };

const char* mesh_shape_name(MeshShape shape);

class MeshRenderer : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    MeshShape shape = MeshShape::Box;
    std::string mesh_name;  // the asset, for MeshShape::Named
    std::shared_ptr<const BuiltMesh> built_mesh;  // for MeshShape::Built
    glm::vec3 size{1.0f};   // local dimensions before the node's scale; see above
    bool cast_shadows = true;
    bool receive_shadows = true;
    // Never moves, hides or changes its material once built (level pieces): the window may merge
    // it with others of the same look into one draw.
    bool static_geometry = false;

    // Drawn this frame: the script is enabled and its node active in the hierarchy.
    bool visible() const { return is_active_and_enabled(); }

    // --- materials, one per slot ---
    size_t material_count() const { return slots_.size(); }
    // Slot 0, or none.
    std::shared_ptr<Material> shared_material() const;
    std::shared_ptr<Material> shared_material(size_t slot) const;  // none when out of range
    // Puts a material into a slot (growing the list to reach it); the slot shares it again.
    void set_shared_material(std::shared_ptr<Material> material) {
        set_shared_material(0, std::move(material));
    }
    void set_shared_material(size_t slot, std::shared_ptr<Material> material);
    void set_shared_materials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot 0 (or of a slot), made on first use; none when the slot is
    // empty or out of range.
    Material* material() { return material(0); }
    Material* material(size_t slot);
    std::vector<Material*> materials();     // every slot's own copy; empty slots give nullptr
    bool owns_material(size_t slot) const;  // the slot holds this renderer's own copy

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool own_copy = false;
    };
    std::vector<Slot> slots_;
};

// Gives `node` a MeshRenderer of `shape` and `size` in one plain colour (a material of its own,
// named after the node): how scenery, cars and props are drawn until they have models.
MeshRenderer* add_coloured_mesh(SceneNode& node, MeshShape shape, glm::vec3 size, Color colour);

}  // namespace vk
