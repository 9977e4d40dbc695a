/*
 * Keeps the merged static geometry on the GPU and redraws it without touching the scene again.
 * update() folds the pieces into a signature and returns at once if it matches the last one;
 * otherwise it frees the old buffers and uploads one vertex array per merged look. draw_casters()
 * and draw() then walk the same list, so update() must come before them in a frame. Building,
 * drawing and destruction all need the GL context current.
 */
#include "app/window/static_batch.h"

#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>

#include "app/window/gl_program.h"
#include "app/window/texture_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"

namespace vk {

namespace {

// Depends on order as well as content, so the same pieces in another order give another number and
// cause a new merge.
uint64_t mixed(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// Compares floats by their exact bits, so a NaN position matches itself from frame to frame and
// does not force a merge each time.
uint64_t bits_of(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// The pointers are dereferenced here, before the merge filters anything, so none may be null. An
// empty list gives 0, the same as a new batch's signature, so nothing is built for it.
uint64_t static_signature(const std::vector<const MeshRenderer*>& pieces) {
    uint64_t hash = pieces.size();
    for (const MeshRenderer* renderer : pieces) {
        hash = mixed(hash, reinterpret_cast<uintptr_t>(renderer));
        const glm::vec3 at = renderer->node().position();
        for (int i = 0; i < 3; ++i)
            hash = mixed(hash, bits_of(at[i]));
        const Material* material = renderer->shared_material().get();
        hash = mixed(hash, material ? material->version() : 0);
    }
    return hash;
}

StaticBatch::~StaticBatch() {
    release();
}

// The batch owns these GL objects, not Look, which has no destructor. That is why Look values can
// be moved about inside the vector without deleting anything.
void StaticBatch::release() {
    for (Look& look : looks_) {
        glDeleteBuffers(1, &look.buffer);
        glDeleteVertexArrays(1, &look.vao);
    }
    looks_.clear();
}

void StaticBatch::update(const std::vector<const MeshRenderer*>& pieces) {
    const uint64_t signature = static_signature(pieces);
    if (signature == signature_) return;
    signature_ = signature;
    release();
    for (MergedLook& merged : merge_static_pieces(pieces)) {
        Look look;
        glGenVertexArrays(1, &look.vao);
        glGenBuffers(1, &look.buffer);
        glBindVertexArray(look.vao);
        glBindBuffer(GL_ARRAY_BUFFER, look.buffer);
        glBufferData(GL_ARRAY_BUFFER, merged.vertices.size() * sizeof(MeshVertex),
                     merged.vertices.data(), GL_STATIC_DRAW);
        // Locations 0, 1 and 2 must match the shaders' position, normal and UV inputs. The vertex
        // array remembers the buffer bound at each pointer call, so drawing later needs only the
        // vertex array.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The count is taken before the vertices are freed, as the draw calls depend on it.
        look.vertices = static_cast<GLsizei>(merged.vertices.size());
        merged.vertices.clear();
        merged.vertices.shrink_to_fit();
        look.look = std::move(merged);
        looks_.push_back(std::move(look));
    }
    glBindVertexArray(0);
}

void StaticBatch::draw_casters(GlProgram& depth) const {
    depth.set("u_model", glm::mat4(1.0f));
    for (const Look& look : looks_) {
        if (!look.look.cast_shadows) continue;
        glBindVertexArray(look.vao);
        glDrawArrays(GL_TRIANGLES, 0, look.vertices);
    }
}

void StaticBatch::draw(const LitFor& lit, TextureCache& textures, uint32_t culling_mask) const {
    for (const Look& look : looks_) {
        const MergedLook& l = look.look;
        // The range check comes first because shifting a 32-bit mask by a negative amount or by 32
        // or more is undefined. Layer 3 is drawn when the mask has bit 8 set in value, that is 1
        // << 3.
        if (l.layer < 0 || l.layer > 31 || !((culling_mask >> l.layer) & 1u)) continue;
        const GLuint texture = textures.get(l.texture);
        // A look whose texture resolves to the cache's white one counts as untextured. The program
        // can differ from one look to the next, so the uniforms below are set again for each.
        GlProgram* program = lit(l.receive_shadows, texture != textures.white());
        if (!program) continue;
        // The vertices are in world space already, their UVs tiled.
        program->set("u_instanced", 0);
        program->set("u_model", glm::mat4(1.0f));
        program->set("u_normal_matrix", glm::mat3(1.0f));
        program->set("u_uv_transform", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
        program->set("u_dissolve", 0.0f);
        program->set("u_color", l.color);
        program->set("u_brightness", l.brightness);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(look.vao);
        glDrawArrays(GL_TRIANGLES, 0, look.vertices);
    }
}

}  // namespace vk
