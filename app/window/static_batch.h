// StaticBatch: the merged static pieces (see static_merge.h) in vertex buffers of their own, one
// per look. The renderer hands it the static renderers it finds each frame; it merges again only
// when that set changes (a new level, a piece shown or hidden, a material changed), so a frame
// costs one draw per look.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/window/gl.h"
#include "app/window/static_merge.h"

namespace vk {

class GlProgram;
class TextureCache;

class StaticBatch {
public:
    StaticBatch() = default;
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    // The static renderers visible this frame; merges again when they differ from last time.
    void update(const std::vector<const MeshRenderer*>& pieces);

    // Depth only, into the shadow map: `depth` is in use with its light matrix set.
    void draw_casters(GlProgram& depth) const;
    // Lit: `lit` puts the program for a look in use, with the view's uniforms set, given whether
    // the look takes shadows and has a texture (nullptr: skip it); texture unit 0 is active.
    using LitFor = std::function<GlProgram*(bool receive_shadows, bool textured)>;
    void draw(const LitFor& lit, TextureCache& textures, uint32_t culling_mask) const;

    int draws() const { return static_cast<int>(looks_.size()); }

private:
    struct Look {
        MergedLook look;  // vertices dropped once uploaded
        GLuint vao = 0;
        GLuint buffer = 0;
        GLsizei vertices = 0;
    };
    void release();

    std::vector<Look> looks_;
    uint64_t signature_ = 0;
};

// What the batch compares between frames: the pieces, where they stand and their materials'
// versions, folded into one number.
uint64_t static_signature(const std::vector<const MeshRenderer*>& pieces);

}  // namespace vk
