/*
 * Bakes static pieces into world-space triangle lists on the CPU, with no GL calls.
 * merge_static_pieces() passes each piece through mergeable(), finds or opens the look it belongs
 * to, and appends its transformed vertices there. Whatever differs between pieces of one look,
 * such as placement and tiling, has to end up in the vertices, because one set of uniforms serves
 * the whole look.
 */
#include "app/window/static_merge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/shape_placement.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"

namespace vk {

namespace {

// Both the comparison and the stored look use this clamped value. A raw brightness of 5 would
// never equal the stored 4, and such pieces would each open a look of their own.
float clamped_brightness(const Material& material) {
    const float value = material.get_float("_Brightness");
    return std::isfinite(value) ? std::clamp(value, 0.0f, 4.0f) : 0.0f;
}

bool same_look(const MergedLook& look, const MeshRenderer& renderer, const Material& material) {
    return look.texture == material.main_texture() && look.color == material.color() &&
           look.brightness == clamped_brightness(material) &&
           look.layer == renderer.node().layer() && look.cast_shadows == renderer.cast_shadows &&
           look.receive_shadows == renderer.receive_shadows;
}

// Built on first use and kept. The shape's value is the index, so Box, Wedge, Cylinder and Sphere
// must be 0 to 3 in this order; mergeable() keeps other unit shapes away.
const std::vector<MeshVertex>& unit_mesh(MeshShape shape) {
    static const std::array<std::vector<MeshVertex>, 4> meshes = {
        build_shape_mesh(MeshShape::Box), build_shape_mesh(MeshShape::Wedge),
        build_shape_mesh(MeshShape::Cylinder), build_shape_mesh(MeshShape::Sphere)};
    return meshes[static_cast<size_t>(shape)];
}

}  // namespace

bool mergeable(const MeshRenderer& renderer) {
    if (!renderer.static_geometry || renderer.owns_material(0)) return false;
    if (renderer.shape == MeshShape::Built) {
        if (!renderer.built_mesh || !renderer.built_mesh->is_valid()) return false;
    } else if (renderer.shape != MeshShape::Box && renderer.shape != MeshShape::Wedge &&
               renderer.shape != MeshShape::Cylinder && renderer.shape != MeshShape::Sphere) {
        return false;
    }
    const Material* material = renderer.shared_material().get();
    if (!material || material->color().a < 0.999f) return false;
    // A dissolving piece needs its own object-space noise.
    return material->get_float("_DisintegrateAmount") <= 0.0f;
}

std::vector<MergedLook> merge_static_pieces(const std::vector<const MeshRenderer*>& pieces) {
    std::vector<MergedLook> looks;
    for (const MeshRenderer* renderer : pieces) {
        if (!renderer || !mergeable(*renderer)) continue;
        const glm::mat4 model =
            renderer->node().world_matrix() * glm::scale(glm::mat4(1.0f), shape_scale(*renderer));
        if (!finite_placement(model)) continue;
        const Material& material = *renderer->shared_material();

        MergedLook* look = nullptr;
        for (MergedLook& existing : looks)
            if (same_look(existing, *renderer, material)) look = &existing;
        if (!look) {
            MergedLook fresh;
            fresh.texture = material.main_texture();
            fresh.color = material.color();
            fresh.brightness = clamped_brightness(material);
            fresh.layer = renderer->node().layer();
            fresh.cast_shadows = renderer->cast_shadows;
            fresh.receive_shadows = renderer->receive_shadows;
            looks.push_back(std::move(fresh));
            // This pointer is good only until the next push_back on looks, so it is looked up
            // afresh for each piece.
            look = &looks.back();
        }

        // Plain scaling would tilt normals on stretched shapes. A wedge stretched 4 times along Z
        // has its slope normal (0, 1, -1) turned to (0, 1, -0.25), which is still square to the
        // slope, where the model matrix would give (0, 1, -4).
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(model));
        const glm::vec2 tiling = material.main_texture_scale();
        // Whole repeats of a tiled texture look alike, so an offset of 37.25 is kept as 0.25 and
        // the UVs stay small and precise.
        const glm::vec2 offset = glm::fract(material.main_texture_offset());
        auto add = [&](const MeshVertex& unit) {
            MeshVertex vertex;
            vertex.position = glm::vec3(model * glm::vec4(unit.position, 1.0f));
            vertex.normal = glm::normalize(normals * unit.normal);
            vertex.uv = unit.uv * tiling + offset;
            // The first vertex sets both bounds. Starting from the default zeros would stretch the
            // box to the world origin. The test relies on running before the push_back.
            if (look->vertices.empty()) look->min = look->max = vertex.position;
            look->min = glm::min(look->min, vertex.position);
            look->max = glm::max(look->max, vertex.position);
            look->vertices.push_back(vertex);
        };
        if (renderer->shape == MeshShape::Built) {
            const BuiltMesh& built = *renderer->built_mesh;
            // Indices are expanded into separate vertices, and one index reads all three arrays,
            // so positions, normals and UVs must run in parallel.
            for (uint32_t index : built.indices)
                add({built.positions[index], built.normals[index], built.uvs[index]});
        } else {
            for (const MeshVertex& unit : unit_mesh(renderer->shape))
                add(unit);
        }
        ++look->pieces;
    }
    return looks;
}

}  // namespace vk
