/*
 * Generates unit shapes as plain triangle lists with no index buffer, so corners are repeated
 * wherever triangles meet. Flat faces go through add_face(), which works out the normal and the
 * winding from a point inside the shape. The curved surfaces write their vertices directly,
 * because each vertex there needs its own normal and the winding comes from the order of the
 * angles. build_shape_mesh() picks the builder and returns a fresh list on each call.
 */
#include "app/window/shape_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk {

namespace {

constexpr int kRoundSegments = 20;  // around a cylinder or sphere
constexpr int kSphereRings = 12;
constexpr float kPi = 3.14159265358979f;

// A flat face of a convex shape, wound so that it faces away from `inside`, a point within the
// shape: callers list the corners in either order. Three or four corners.
void add_face(std::vector<MeshVertex>& out, std::vector<glm::vec3> corners, glm::vec3 inside) {
    // The first three corners must not lie on one line, or the cross product is zero and the
    // normal becomes NaN.
    glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    if (glm::dot(normal, corners[0] - inside) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        normal = -normal;
    }
    // UVs go by place in the list after any reversal, so listing the corners in the other order
    // can turn or mirror the texture on the face.
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Fans out from corner 0: four corners give triangles 0,1,2 and 0,2,3, and three corners give
    // just the first.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        for (size_t corner : {size_t{0}, i, i + 1})
            out.push_back({corners[corner], normal, uvs[corner]});
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    const glm::vec3 inside(0.0f);
    // Each pass adds the three faces on one side, so two passes give 6 faces, 12 triangles and 36
    // vertices.
    for (float side : {-h, h}) {
        add_face(out, {{-h, -h, side}, {h, -h, side}, {h, h, side}, {-h, h, side}}, inside);
        add_face(out, {{side, -h, -h}, {side, -h, h}, {side, h, h}, {side, h, -h}}, inside);
        add_face(out, {{-h, side, -h}, {h, side, -h}, {h, side, h}, {-h, side, h}}, inside);
    }
    return out;
}

// Height 0 at the -Z end, full height at +Z: the slope faces up and back towards -Z.
std::vector<MeshVertex> wedge() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    // The origin will not do here: it lies on the slope, so the facing test would give zero and
    // decide nothing. This point is below the slope and within the solid.
    const glm::vec3 inside(0.0f, -0.25f, 0.25f);
    add_face(out, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, inside);      // tall end
    add_face(out, {{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, inside);    // slope
    add_face(out, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, inside);  // bottom
    add_face(out, {{h, -h, -h}, {h, -h, h}, {h, h, h}}, inside);
    add_face(out, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, inside);
    return out;
}

std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> out;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < kRoundSegments; ++i) {
        const float a0 = 2.0f * kPi * i / kRoundSegments;
        const float a1 = 2.0f * kPi * (i + 1) / kRoundSegments;
        // The minus on the sine makes the angle run counter-clockwise seen from above, which is
        // what lets the b0, b1, t1 order below face outwards. Neighbouring segments compute the
        // same normal at their shared edge, so the side shades smoothly.
        const glm::vec3 n0(std::cos(a0), 0, -std::sin(a0)), n1(std::cos(a1), 0, -std::sin(a1));
        const glm::vec3 p0 = n0 * r, p1 = n1 * r;
        // The last segment ends at u = 1 instead of wrapping to 0, which would squeeze the whole
        // texture backwards into one strip.
        const float u0 = float(i) / kRoundSegments, u1 = float(i + 1) / kRoundSegments;
        const MeshVertex b0{p0 + glm::vec3(0, -h, 0), n0, {u0, 0}};
        const MeshVertex b1{p1 + glm::vec3(0, -h, 0), n1, {u1, 0}};
        const MeshVertex t0{p0 + glm::vec3(0, h, 0), n0, {u0, 1}};
        const MeshVertex t1{p1 + glm::vec3(0, h, 0), n1, {u1, 1}};
        out.insert(out.end(), {b0, b1, t1, b0, t1, t0});
        add_face(out, {{0, h, 0}, t0.position, t1.position}, glm::vec3(0.0f));
        add_face(out, {{0, -h, 0}, b0.position, b1.position}, glm::vec3(0.0f));
    }
    return out;
}

std::vector<MeshVertex> sphere() {
    std::vector<MeshVertex> out;
    // Ring 0 is the top pole and ring 12 the bottom one, 15 degrees apart, with v falling from 1
    // to 0. On a sphere centred on the origin the normal is simply the position's direction.
    auto point = [](int ring, int segment) {
        const float polar = kPi * ring / kSphereRings;
        const float around = 2.0f * kPi * segment / kRoundSegments;
        const glm::vec3 n(std::sin(polar) * std::cos(around), std::cos(polar),
                          -std::sin(polar) * std::sin(around));
        return MeshVertex{
            n * 0.5f, n, {float(segment) / kRoundSegments, 1.0f - float(ring) / kSphereRings}};
    };
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            const MeshVertex a = point(ring, segment), b = point(ring + 1, segment);
            const MeshVertex c = point(ring + 1, segment + 1), d = point(ring, segment + 1);
            // At a pole, two of the quad's corners meet in one point, so the triangle that would
            // have no area is left out. That leaves 440 triangles from 240 quads.
            if (ring > 0) out.insert(out.end(), {a, b, d});
            if (ring < kSphereRings - 1) out.insert(out.end(), {d, b, c});
        }
    }
    return out;
}

std::vector<MeshVertex> plane() {
    std::vector<MeshVertex> out;
    // A plane has no inside, so a point below it stands in and the face comes out pointing up.
    add_face(out, {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}},
             glm::vec3(0.0f, -1.0f, 0.0f));
    return out;
}

}  // namespace

std::vector<MeshVertex> build_shape_mesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::Named:
        case MeshShape::Built:
            return box();
        case MeshShape::Wedge:
            return wedge();
        case MeshShape::Cylinder:
            return cylinder();
        case MeshShape::Sphere:
            return sphere();
        case MeshShape::Plane:
            return plane();
    }
    // Reached only by a value that none of the cases names.
    return box();
}

}  // namespace vk
