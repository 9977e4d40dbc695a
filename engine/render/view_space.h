// Where the game's space meets OpenGL's. The game's space is left-handed: metres, +Y up, and a
// driver looking along +Z has +X on the right. OpenGL's clip space is right-handed. Every view and
// projection the renderer uses is built here, so the one reflection between the two happens in
// one place (mirror_z, inside the projections) and nowhere else.
//
// A view matrix takes world points into the eye's own frame in the game's space: the eye looks
// along +Z with +Y up and +X to its right, and nothing is mirrored yet (the matrix is rigid). The
// projections then take that frame to clip space, mirroring Z on the way.
//
// The mirror turns every triangle's winding round on screen: a face wound counter-clockwise seen
// from outside (by the cross product of its edges, as the shape meshes are) is drawn clockwise, so
// the renderer must call clockwise faces the front ones.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vk {

// Front faces on screen after the mirror: clockwise.
inline constexpr bool kFrontFacesClockwise = true;

// World -> the eye's frame, looking from `eye` along `forward` with `up` as near up as it goes.
// A forward with no length looks along +Z; an up along the forward falls back to +Z or +Y.
glm::mat4 look_along(glm::vec3 eye, glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// The eye's frame -> clip space. fov_y in radians; aspect = width / height. Points ahead (+Z) at
// near..far land in the clip volume, +X on the right of the picture and +Y at its top.
glm::mat4 perspective_to_clip(float fov_y, float aspect, float near, float far);
// The same for a box of half_width x half_height around the eye's axis, near..far ahead of it.
glm::mat4 orthographic_to_clip(float half_width, float half_height, float near, float far);

}  // namespace vk
