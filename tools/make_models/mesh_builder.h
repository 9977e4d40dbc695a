// MeshBuilder: flat-shaded low-poly solids in one colour a face, in game space (+X right, +Y up,
// +Z forward), for the model generator. Every face is wound to face away from a point inside its
// solid, so callers may list corners either way round.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/model.h"

namespace vk::models {

glm::vec4 rgb(int r, int g, int b);  // 8-bit sRGB-ish colour to the 0..1 floats the files keep
glm::vec4 shade(glm::vec4 colour, float factor);

class MeshBuilder {
public:
    // A convex polygon (3 or more corners in order round it), facing away from `inside`.
    void face(std::vector<glm::vec3> corners, glm::vec3 inside, glm::vec4 colour);
    // An axis-aligned box.
    void box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour);
    // A square rod from one point to another, any slant: roll cages, bull bars, pipes.
    void bar(glm::vec3 from, glm::vec3 to, float thickness, glm::vec4 colour);
    // A box whose top is `top_scale` of its bottom (x and z): cabins, posts, roofs.
    void tapered_box(glm::vec3 centre, glm::vec3 size, float top_scale_x, float top_scale_z,
                     glm::vec4 sides, glm::vec4 top);
    // A convex profile in the YZ plane (y, z pairs as x, y of the vec3's y, z) pushed out from
    // x0 to x1: a car's body seen from the side.
    void extrude_x(const std::vector<glm::vec3>& profile, float x0, float x1, glm::vec4 colour);
    // A cylinder round the X axis (a wheel): centre, radius, width, segments.
    void cylinder_x(glm::vec3 centre, float radius, float width, int segments, glm::vec4 side,
                    glm::vec4 caps);
    // A cone or cylinder round the Y axis from `base` up: radii at the bottom and top.
    void cone_y(glm::vec3 base, float bottom_radius, float top_radius, float height, int segments,
                glm::vec4 colour);
    // A lumpy ball: an icosahedron with its corners pushed in or out by up to `lumpiness`.
    void rock(glm::vec3 centre, glm::vec3 size, float lumpiness, unsigned seed, glm::vec4 colour);

    std::vector<ModelVertex> vertices;
};

}  // namespace vk::models
