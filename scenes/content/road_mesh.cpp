/*
 * Builds triangle meshes from a strip's cross-sections. road_strip_mesh picks the slab or the rail
 * builder; both work out rows of points, normals and texture coordinates, one entry per section,
 * then join pairs of rows with push_band. Each band adds its own vertices, so the edge between two
 * faces stays sharp while shading along a band is smooth. push_quad settles the winding from a
 * facing direction, so callers may pass the rows in either order.
 */
#include "scenes/content/road_mesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

namespace vk {

namespace {

constexpr float kThickness = kRoadThickness;

void reserve(BuiltMesh& mesh, size_t vertices, size_t indices) {
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.indices.reserve(indices);
}

// Positions, normals and uvs stay parallel, so one index addresses all three; add vertices through
// here to keep them the same length.
void push_vertex(BuiltMesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

// Two triangles from a0-b0 to a1-b1, wound so they face `facing`.
void push_quad(BuiltMesh& mesh, uint32_t a0, uint32_t b0, uint32_t a1, uint32_t b1,
               glm::vec3 facing) {
    const glm::vec3 pa = mesh.positions[a0];
    // The normal of a0-a1-b0 decides for the whole quad; b1 is not tested. Both orders split along
    // a1-b0, and over_road_strip in track_layout.cpp relies on that same diagonal.
    const glm::vec3 n = glm::cross(mesh.positions[a1] - pa, mesh.positions[b0] - pa);
    if (glm::dot(n, facing) >= 0.0f)
        mesh.indices.insert(mesh.indices.end(), {a0, a1, b0, b0, a1, b1});
    else
        mesh.indices.insert(mesh.indices.end(), {a0, b0, a1, b0, b1, a1});
}

// A band of quads between two rows of points, one pair a section, facing `facing[k]`.
void push_band(BuiltMesh& mesh, const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
               const std::vector<glm::vec3>& facing, const std::vector<glm::vec2>& uv_a,
               const std::vector<glm::vec2>& uv_b) {
    // Pair k lands at first + 2k and first + 2k + 1: with first = 8, quad 1 uses vertices 10 to
    // 13. The other rows must be at least as long as `a`, which sets the count.
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (size_t k = 0; k < a.size(); ++k) {
        push_vertex(mesh, a[k], facing[k], uv_a[k]);
        push_vertex(mesh, b[k], facing[k], uv_b[k]);
    }
    for (uint32_t k = 0; k + 1 < a.size(); ++k) {
        const uint32_t at = first + k * 2;
        push_quad(mesh, at, at + 1, at + 2, at + 3, facing[k]);
    }
}

void push_cap(BuiltMesh& mesh, glm::vec3 top_left, glm::vec3 top_right, glm::vec3 down,
              glm::vec3 facing) {
    // Four new vertices rather than the bands' own, because the cap needs its own normal.
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    push_vertex(mesh, top_left, facing, {0.0f, 0.0f});
    push_vertex(mesh, top_left + down, facing, {0.0f, 0.0f});
    push_vertex(mesh, top_right, facing, {1.0f, 0.0f});
    push_vertex(mesh, top_right + down, facing, {1.0f, 0.0f});
    push_quad(mesh, first, first + 1, first + 2, first + 3, facing);
}

// The road slab: its top shades smoothly over bends and slopes; sides, bottom and open ends are
// flat.
std::shared_ptr<BuiltMesh> slab_mesh(const RoadStrip& plan) {
    auto mesh = std::make_shared<BuiltMesh>();
    const std::vector<RoadSection>& s = plan.sections;
    const size_t n = s.size();
    // A band has 2n vertices and 6(n - 1) indices, a cap 4 and 6: n = 3 gives at most 32 vertices
    // and 60 indices, within the 32 and 84 reserved.
    reserve(*mesh, n * 8 + 8, n * 24 + 12);  // four bands and two caps
    // The lower limit keeps the division for v finite when all sections share one point.
    const float length = std::max(s.back().along, 0.01f);
    std::vector<glm::vec3> left(n), right(n), left_low(n), right_low(n);
    std::vector<glm::vec3> top(n), out_left(n), out_right(n), below(n);
    std::vector<glm::vec2> uv_left(n), uv_right(n), uv_side(n);
    for (size_t k = 0; k < n; ++k) {
        const glm::vec3 half = s[k].right() * (s[k].width * 0.5f);
        const glm::vec3 down = -s[k].up() * kThickness;
        left[k] = s[k].centre - half;
        right[k] = s[k].centre + half;
        left_low[k] = left[k] + down;
        right_low[k] = right[k] + down;
        // The direction runs from the previous centre to the next, one-sided at the ends, so a
        // section's normal averages the slopes that meet there. up() cannot serve here: it knows
        // the bank but not the slope.
        const glm::vec3 ahead = s[std::min(k + 1, n - 1)].centre - s[k > 0 ? k - 1 : 0].centre;
        const glm::vec3 along =
            glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : forward_of_yaw(s[k].yaw);
        top[k] = glm::normalize(glm::cross(along, s[k].right()));
        out_left[k] = -s[k].right();
        out_right[k] = s[k].right();
        below[k] = -top[k];
        const float v = s[k].along / length;
        uv_left[k] = {0.0f, v};
        uv_right[k] = {1.0f, v};
        uv_side[k] = {0.25f, v};  // the plain asphalt between the edge line and the dashes
    }
    push_band(*mesh, left, right, top, uv_left, uv_right);
    push_band(*mesh, left, left_low, out_left, uv_side, uv_side);
    push_band(*mesh, right, right_low, out_right, uv_side, uv_side);
    push_band(*mesh, left_low, right_low, below, uv_side, uv_side);
    if (plan.open_start)
        push_cap(*mesh, left[0], right[0], left_low[0] - left[0], -forward_of_yaw(s[0].yaw));
    if (plan.open_end)
        push_cap(*mesh, left[n - 1], right[n - 1], left_low[n - 1] - left[n - 1],
                 forward_of_yaw(s[n - 1].yaw));
    return mesh;
}

// Rails on both edges: an inner face the car meets, a top and an outer face down to the slab's
// bottom. The texture runs along them (u) and across their faces (v).
std::shared_ptr<BuiltMesh> rail_mesh(const RoadStrip& plan) {
    auto mesh = std::make_shared<BuiltMesh>();
    const std::vector<RoadSection>& s = plan.sections;
    const size_t n = s.size();
    reserve(*mesh, n * 12, n * 36);  // three bands a side
    const float length = std::max(s.back().along, 0.01f);
    // Mirroring `r` puts the second rail on the other edge; push_quad corrects the winding that
    // the mirroring reverses.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> foot(n), crest_in(n), crest_out(n), bottom_out(n);
        std::vector<glm::vec3> inwards(n), upwards(n), outwards(n);
        std::vector<glm::vec2> uv0(n), uv1(n);
        for (size_t k = 0; k < n; ++k) {
            const glm::vec3 r = s[k].right() * side;
            const glm::vec3 up = s[k].up();
            foot[k] = s[k].centre + r * (s[k].width * 0.5f);
            crest_in[k] = foot[k] + up * kRailHeight;
            crest_out[k] = crest_in[k] + r * kRailWidth;
            // Measured from the foot, so the outer face is 0.9 + 1.0 = 1.9 m tall and covers the
            // slab's side.
            bottom_out[k] = foot[k] + r * kRailWidth - up * kThickness;
            inwards[k] = -r;
            upwards[k] = up;
            outwards[k] = r;
            uv0[k] = {s[k].along / length, 0.0f};
            uv1[k] = {s[k].along / length, 1.0f};
        }
        push_band(*mesh, foot, crest_in, inwards, uv0, uv1);
        push_band(*mesh, crest_in, crest_out, upwards, uv1, uv0);
        push_band(*mesh, crest_out, bottom_out, outwards, uv1, uv0);
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const BuiltMesh> road_strip_mesh(const RoadStrip& strip) {
    // Both builders call back() on the sections, which needs at least one, so this test comes
    // first.
    if (strip.sections.size() < 2) return nullptr;
    if (strip.kind == RoadKind::Rail) return rail_mesh(strip);
    return slab_mesh(strip);
}

}  // namespace vk
