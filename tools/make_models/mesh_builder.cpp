/*
 * Turns simple solids into a plain list of coloured triangles, three vertices each and no index
 * list. The solids work out their corners and a point inside themselves, then hand each flat side
 * to `face`, which alone appends to `vertices`. There the winding, normal and UVs are settled, so
 * a solid need not care which way round it lists a side. Calls add to what is there, so one
 * builder can gather many solids into one mesh.
 */
#include "tools/make_models/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk::models {

namespace {
constexpr float kPi = 3.14159265358979f;

// A small fixed hash so the same seed always makes the same rock.
float hash01(unsigned seed, unsigned i) {
    // Unsigned overflow wraps by definition, so the result is the same everywhere. The added 1
    // keeps seed 0 with index 0 from staying at zero through the mixing. The low 16 bits give 0 to
    // 1, both ends included.
    unsigned x = seed * 747796405u + i * 2891336453u + 1u;
    x ^= x >> 16;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}
}  // namespace

glm::vec4 rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// A factor above 1 brightens, but a channel stops at 1: 0.95 times 1.1 gives 1, not 1.045. Alpha
// is kept.
glm::vec4 shade(glm::vec4 colour, float factor) {
    return {std::min(colour.r * factor, 1.0f), std::min(colour.g * factor, 1.0f),
            std::min(colour.b * factor, 1.0f), colour.a};
}

void MeshBuilder::face(std::vector<glm::vec3> corners, glm::vec3 inside, glm::vec4 colour) {
    if (corners.size() < 3) return;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners)
        centre += c;
    centre /= static_cast<float>(corners.size());
    // The first three corners alone set the plane, so they must not lie on one line: the whole
    // face is then dropped, since a zero normal cannot be normalised.
    glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::length(normal) < 1e-9f) return;
    // A negative dot means the normal points back towards `inside`, so order and normal are
    // flipped together. `inside` must lie off the face's plane; at zero the listed order stands.
    if (glm::dot(normal, centre - inside) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        normal = -normal;
    }
    normal = glm::normalize(normal);
    // UVs from the face's plane, a metre a unit, so a texture tiles the same on every face.
    const glm::vec3 u_axis = std::abs(normal.y) > 0.9f
                                 ? glm::vec3(1, 0, 0)
                                 : glm::normalize(glm::cross(glm::vec3(0, 1, 0), normal));
    // A wall facing +Z gets u along +X and v along +Y. A floor facing +Y would have no cross
    // product with the up axis, so it takes +X for u and gets -Z for v.
    const glm::vec3 v_axis = glm::cross(normal, u_axis);
    // A fan from corner 0: a quad gives 0, 1, 2 and 0, 2, 3. It fills convex shapes only. Corners
    // are repeated per triangle so each face keeps its own normal and colour.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        for (size_t k : {size_t{0}, i, i + 1})
            vertices.push_back({corners[k],
                                normal,
                                {glm::dot(corners[k], u_axis), glm::dot(corners[k], v_axis)},
                                colour});
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    tapered_box(centre, size, 1.0f, 1.0f, colour, colour);
}

void MeshBuilder::bar(glm::vec3 from, glm::vec3 to, float thickness, glm::vec4 colour) {
    const glm::vec3 along = to - from;
    // A rod with no length has no direction to normalise, so nothing is added.
    if (glm::length(along) < 1e-6f) return;
    const glm::vec3 d = glm::normalize(along);
    // A nearly upright rod would be parallel to +Y and the cross product would vanish, so +X
    // stands in.
    const glm::vec3 up = std::abs(d.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 s = glm::normalize(glm::cross(d, up)) * (thickness * 0.5f);
    const glm::vec3 t = glm::normalize(glm::cross(s, d)) * (thickness * 0.5f);
    const glm::vec3 inside = (from + to) * 0.5f;
    // Listed in order round the rod, so each corner and the next share a side; the modulo below
    // joins corner 3 back to 0.
    const glm::vec3 ring[4] = {s + t, -s + t, -s - t, s - t};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        face({from + ring[i], from + ring[j], to + ring[j], to + ring[i]}, inside, colour);
    }
    face({from + ring[0], from + ring[1], from + ring[2], from + ring[3]}, inside,
         shade(colour, 0.8f));
    face({to + ring[0], to + ring[1], to + ring[2], to + ring[3]}, inside, shade(colour, 0.8f));
}

// `c` is the middle of the height, not the foot. A size.x of 4 with top_x 0.5 reaches 2 either
// side at the bottom and 1 at the top.
void MeshBuilder::tapered_box(glm::vec3 c, glm::vec3 size, float top_x, float top_z,
                              glm::vec4 sides, glm::vec4 top) {
    const glm::vec3 h = size * 0.5f;
    std::array<glm::vec3, 8> p;
    // The index bits pick the corner: 1 is +X, 2 is +Z, 4 is the top. Corner 5 is right, back,
    // top.
    for (int i = 0; i < 8; ++i) {
        const bool up = i & 4;
        const float sx = (i & 1 ? 1.0f : -1.0f) * h.x * (up ? top_x : 1.0f);
        const float sz = (i & 2 ? 1.0f : -1.0f) * h.z * (up ? top_z : 1.0f);
        p[i] = c + glm::vec3(sx, up ? h.y : -h.y, sz);
    }
    // 0, 1, 3, 2 walks round the edge; in plain number order the outline would cross itself.
    face({p[0], p[1], p[3], p[2]}, c, shade(sides, 0.8f));  // bottom
    face({p[4], p[5], p[7], p[6]}, c, top);
    face({p[0], p[1], p[5], p[4]}, c, sides);  // back
    face({p[2], p[3], p[7], p[6]}, c, sides);  // front
    face({p[0], p[2], p[6], p[4]}, c, sides);  // left
    face({p[1], p[3], p[7], p[5]}, c, sides);  // right
}

// Ignores the profile's x and joins the last point to the first. The profile must not be empty, as
// its average is the inside point, and x0 and x1 may come either way round.
void MeshBuilder::extrude_x(const std::vector<glm::vec3>& profile, float x0, float x1,
                            glm::vec4 colour) {
    glm::vec3 inside(0.0f);
    for (const glm::vec3& p : profile)
        inside += p;
    inside /= static_cast<float>(profile.size());
    inside.x = (x0 + x1) * 0.5f;
    std::vector<glm::vec3> left, right;
    for (const glm::vec3& p : profile) {
        left.push_back({x0, p.y, p.z});
        right.push_back({x1, p.y, p.z});
    }
    face(left, inside, shade(colour, 0.92f));
    face(right, inside, shade(colour, 0.92f));
    for (size_t i = 0; i < profile.size(); ++i) {
        const size_t j = (i + 1) % profile.size();
        face({left[i], left[j], right[j], right[i]}, inside, colour);
    }
}

void MeshBuilder::cylinder_x(glm::vec3 c, float radius, float width, int segments, glm::vec4 side,
                             glm::vec4 caps) {
    std::vector<glm::vec3> left, right;
    for (int i = 0; i < segments; ++i) {
        // The half step puts a flat at the top and, with an even count, one at the bottom: 8
        // segments start at 22.5 degrees.
        const float a = 2.0f * kPi * (i + 0.5f) / segments;
        const glm::vec3 ring{0.0f, std::cos(a) * radius, std::sin(a) * radius};
        left.push_back(c + ring + glm::vec3(-width * 0.5f, 0, 0));
        right.push_back(c + ring + glm::vec3(width * 0.5f, 0, 0));
    }
    face(left, c, caps);
    face(right, c, caps);
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        face({left[i], left[j], right[j], right[i]}, c, side);
    }
}

void MeshBuilder::cone_y(glm::vec3 base, float bottom, float top, float height, int segments,
                         glm::vec4 colour) {
    // On the axis and between the two ends, so it is inside for any taper, pointed tip included.
    const glm::vec3 inside = base + glm::vec3(0, height * 0.4f, 0);
    std::vector<glm::vec3> low, high;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * i / segments;
        const glm::vec3 d{std::cos(a), 0.0f, std::sin(a)};
        low.push_back(base + d * bottom);
        high.push_back(base + d * top + glm::vec3(0, height, 0));
    }
    face(low, inside, shade(colour, 0.75f));
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        // With no top radius the upper ring is a single point, so triangles to the apex replace
        // quads that would hold an empty triangle.
        if (top <= 0.0f)
            face({low[i], low[j], apex}, inside, colour);
        else
            face({low[i], low[j], high[j], high[i]}, inside, colour);
    }
    if (top > 0.0f) face(high, inside, shade(colour, 1.1f));
}

void MeshBuilder::rock(glm::vec3 c, glm::vec3 size, float lumpiness, unsigned seed,
                       glm::vec4 colour) {
    // The golden ratio, which makes the twelve corners below those of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::array<glm::vec3, 12> p = {glm::vec3{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                   {0, -1, t},          {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                   {t, 0, -1},          {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (unsigned i = 0; i < p.size(); ++i) {
        // Runs from 1 - lumpiness to 1 + lumpiness: 0.12 gives 0.88 to 1.12. Below 1, no corner
        // crosses the centre, which the winding test relies on.
        const float push = 1.0f + (hash01(seed, i) * 2.0f - 1.0f) * lumpiness;
        p[i] = c + glm::normalize(p[i]) * push * size * 0.5f;
    }
    static const int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                      {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                      {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                      {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (unsigned f = 0; f < 20; ++f) {
        // The shifted seed draws a separate series from the corner pushes; the tone lies between
        // 0.88 and 1.12.
        const float tone = 0.88f + hash01(seed + 99u, f) * 0.24f;
        face({p[kFaces[f][0]], p[kFaces[f][1]], p[kFaces[f][2]]}, c, shade(colour, tone));
    }
}

}  // namespace vk::models
