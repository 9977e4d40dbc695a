// Static merge: the level's pieces that never move (MeshRenderer::static_geometry) baked into one
// triangle list per look, in world space, so the window draws a level's roads, ramps and walls in
// one draw per material instead of one per piece.
//
// A look is everything the lit shader takes from a piece: texture, colour, brightness, layer and
// its shadow switches. Each piece's tiling and offset go into its vertices' UVs, so pieces tiled
// differently still share a look.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/window/shape_mesh.h"
#include "engine/render/color.h"

namespace vk {

class MeshRenderer;

struct MergedLook {
    std::string texture;  // "" for plain colour
    Color color{1.0f};
    float brightness = 0.0f;
    int layer = 0;
    bool cast_shadows = true;
    bool receive_shadows = true;

    std::vector<MeshVertex> vertices;  // world space, three a triangle
    int pieces = 0;
    glm::vec3 min{0.0f}, max{0.0f};  // world bounds of the vertices
};

// Whether a renderer can go into the merge: marked static, opaque, a built-in solid shape (planes
// are two-sided and named meshes have their own buffers), a material the scene gave it and not a
// copy a script may be changing.
bool mergeable(const MeshRenderer& renderer);

// The pieces grouped by look, in the order each look first appears. Pieces that are not
// mergeable() are left out; a matrix that is not finite leaves its piece out.
std::vector<MergedLook> merge_static_pieces(const std::vector<const MeshRenderer*>& pieces);

}  // namespace vk
