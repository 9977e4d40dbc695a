/*
 * Casts a grid of rays from a view's eye and reports which drawn object that is not land takes the
 * largest share of them. `largest` turns the grid cells into world directions, gathers the
 * renderers big enough to matter, and gives each ray to the nearest front face among them. The
 * triangles come from `mesh_of`, which builds a box tree the first time it sees a mesh and keeps
 * it in the ViewCoverage, so a call for every frame of a race pays mainly for the rays. A Mesh is
 * filled with `add`, closed with `finish`, and then just read by `nearest`.
 */
#include "tests/race/view_coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "app/window/shape_mesh.h"
#include "app/window/shape_placement.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene_node.h"
#include "scenes/content/content_data.h"
#include "scenes/content/model_file.h"

namespace vk {

namespace {

constexpr uint32_t kLeafTriangles = 6;
constexpr float kNearClip = 0.3f;  // the chase view's near plane: nothing nearer is drawn

// The direction need not have unit length: distances along a ray count in multiples of it, which
// lets a ray be moved into a scaled mesh's space.
struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// The slab test: the ray's entry distance into the box, or none when it misses it or it lies
// beyond `limit`.
bool ray_meets_box(const Ray& ray, glm::vec3 lo, glm::vec3 hi, float limit) {
    // Starting at 0 rejects a box wholly behind the origin, while an origin inside the box still
    // counts as a hit.
    float near = 0.0f, far = limit;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = ray.direction[axis];
        const float o = ray.origin[axis];
        // Parallel to this pair of faces: dividing by d would give infinities or NaN, so the
        // origin must already lie between them.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    return true;
}

// Möller–Trumbore; the distance along the ray, or a negative number for a miss.
float ray_meets_triangle(const Ray& ray, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(ray.direction, e2);
    const float det = glm::dot(e1, p);
    // The ray runs along the triangle's plane, or the triangle has no area; either way there is no
    // usable crossing.
    if (std::abs(det) < 1e-12f) return -1.0f;
    const float inv = 1.0f / det;
    const glm::vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    // This too can be negative, when the triangle lies behind the origin, so callers accept only
    // results above 0.
    return glm::dot(e2, q) * inv;
}

// The road and yards, the flat ground and the hills of the backdrop.
bool is_land(const MeshRenderer& renderer) {
    // rfind from position 0 matches at the start of the name alone: "hill_2" is land, "uphill_2"
    // is not.
    return renderer.shape == MeshShape::Plane || renderer.node().tag() == kGroundTag ||
           renderer.node().name().rfind("hill_", 0) == 0;
}

std::string name_of(const SceneNode& node) {
    const SceneNode* parent = node.parent();
    return parent ? parent->name() + "/" + node.name() : node.name();
}

}  // namespace

// A mesh's triangles in its own space under a tree of boxes, so a ray looks only at the few
// triangles near its path; and the mesh's bounding sphere.
struct ViewCoverage::Mesh {
    struct Node {
        glm::vec3 lo, hi;
        uint32_t first = 0, count = 0;  // a leaf's triangles (in `order`); count 0: an inner node
        // Indices into `nodes` and not pointers, because the vector moves its elements as the tree
        // grows.
        uint32_t left = 0, right = 0;
    };
    std::vector<glm::vec3> corners;  // three a triangle
    std::vector<glm::vec3> normals;  // one a triangle: the side it is drawn from
    std::vector<uint32_t> order;     // triangles, grouped by leaf
    std::vector<Node> nodes;         // nodes[0] is the root
    glm::vec3 centre{0.0f};
    float radius = 0.0f;

    // The normal may have any length, as `nearest` looks only at the sign of its dot product;
    // mesh_of passes the plain sum of the three corner normals.
    void add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal) {
        corners.insert(corners.end(), {a, b, c});
        normals.push_back(normal);
    }

    // To be called once, after the last `add`. Without triangles it leaves `nodes` empty, so there
    // is no root for `nearest` to start from.
    void finish() {
        if (corners.empty()) return;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        centre = (lo + hi) * 0.5f;
        for (const glm::vec3& p : corners)
            radius = std::max(radius, glm::length(p - centre));
        order.resize(normals.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        build(0, static_cast<uint32_t>(order.size()));
    }

    glm::vec3 middle(uint32_t t) const {
        return (corners[t * 3] + corners[t * 3 + 1] + corners[t * 3 + 2]) / 3.0f;
    }

    // Builds the subtree over order[first, first + count) and returns its index. The slot is taken
    // before the children are built, which puts the root at 0; the node is filled as a local and
    // stored last, since the recursion may move the vector's storage.
    uint32_t build(uint32_t first, uint32_t count) {
        const uint32_t index = static_cast<uint32_t>(nodes.size());
        nodes.push_back({});
        Node node;
        node.lo = glm::vec3(std::numeric_limits<float>::max());
        node.hi = -node.lo;
        for (uint32_t i = first; i < first + count; ++i)
            for (int k = 0; k < 3; ++k) {
                node.lo = glm::min(node.lo, corners[order[i] * 3 + k]);
                node.hi = glm::max(node.hi, corners[order[i] * 3 + k]);
            }
        if (count <= kLeafTriangles) {
            node.first = first;
            node.count = count;
            nodes[index] = node;
            return index;
        }
        const glm::vec3 extent = node.hi - node.lo;
        const int axis =
            extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
        const auto begin = order.begin() + first;
        // Splits at the median by count, so both halves have triangles even when all the middles
        // coincide. 13 triangles become 6 (a leaf) and 7, and the 7 become leaves of 3 and 4.
        std::nth_element(begin, begin + count / 2, begin + count,
                         [&](uint32_t a, uint32_t b) { return middle(a)[axis] < middle(b)[axis]; });
        node.left = build(first, count / 2);
        node.right = build(first + count / 2, count - count / 2);
        nodes[index] = node;
        return index;
    }

    // The nearest front face the ray meets before `limit`, or `limit`.
    float nearest(const Ray& ray, float limit) const {
        float best = limit;
        // Going down one level leaves one sibling waiting, and halving keeps the tree shallow: a
        // million triangles need about 20 of these slots.
        uint32_t stack[64];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes[stack[--depth]];
            // With the best hit so far as the limit, boxes beyond it are dropped unopened.
            if (!ray_meets_box(ray, node.lo, node.hi, best)) continue;
            if (node.count == 0) {
                if (depth + 2 > 64) continue;
                stack[depth++] = node.left;
                stack[depth++] = node.right;
                continue;
            }
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                const uint32_t t = order[i];
                if (glm::dot(normals[t], ray.direction) >= 0.0f) continue;  // its back: culled
                const float at =
                    ray_meets_triangle(ray, corners[t * 3], corners[t * 3 + 1], corners[t * 3 + 2]);
                if (at > 0.0f && at < best) best = at;
            }
        }
        return best;
    }
};

ViewCoverage::ViewCoverage(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

// Defined here, where Mesh is a complete type: the maps' unique_ptrs need that to delete it.
ViewCoverage::~ViewCoverage() = default;

const ViewCoverage::Mesh* ViewCoverage::mesh_of(const MeshRenderer& renderer) {
    if (renderer.shape == MeshShape::Built) {
        const BuiltMesh* built = renderer.built_mesh.get();
        if (!built || !built->is_valid()) return nullptr;
        // Keyed by address, so a ViewCoverage should serve one loaded level: another mesh built
        // later at the same address would be given the old triangles.
        std::unique_ptr<Mesh>& mesh = built_[built];
        if (!mesh) {
            mesh = std::make_unique<Mesh>();
            for (size_t i = 0; i + 2 < built->indices.size(); i += 3) {
                const uint32_t a = built->indices[i], b = built->indices[i + 1],
                               c = built->indices[i + 2];
                mesh->add(built->positions[a], built->positions[b], built->positions[c],
                          built->normals[a] + built->normals[b] + built->normals[c]);
            }
            mesh->finish();
        }
        return mesh.get();
    }
    const std::string key = renderer.shape == MeshShape::Named
                                ? renderer.mesh_name
                                : std::string("shape:") + mesh_shape_name(renderer.shape);
    std::unique_ptr<Mesh>& mesh = meshes_[key];
    // A model that did not load stays in the map as an empty mesh, so the file is not tried again
    // on every call; the caller gets null and skips the renderer.
    if (mesh) return mesh->corners.empty() ? nullptr : mesh.get();
    mesh = std::make_unique<Mesh>();
    if (renderer.shape == MeshShape::Named) {
        std::string model_name;
        int index = -1;
        std::vector<ContentProblem> problems;
        std::optional<Model> model;
        if (split_model_mesh_name(renderer.mesh_name, &model_name, &index))
            model = load_model_file(model_file_path(data_dir_, model_name), problems);
        // A model that will not load draws as nothing in the window, and so here.
        if (model && index >= 0 && index < static_cast<int>(model->meshes.size())) {
            const std::vector<ModelVertex>& v = model->meshes[index].vertices;
            for (size_t i = 0; i + 2 < v.size(); i += 3)
                mesh->add(v[i].position, v[i + 1].position, v[i + 2].position,
                          v[i].normal + v[i + 1].normal + v[i + 2].normal);
        }
    } else {
        const std::vector<MeshVertex> v = build_shape_mesh(renderer.shape);
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            mesh->add(v[i].position, v[i + 1].position, v[i + 2].position,
                      v[i].normal + v[i + 1].normal + v[i + 2].normal);
    }
    mesh->finish();
    return mesh->corners.empty() ? nullptr : mesh.get();
}

ViewCoverage::Cover ViewCoverage::largest(const Engine& engine, const SceneView& view,
                                          glm::ivec2 cells) {
    const glm::mat4 to_world = glm::inverse(view.projection * view.view);
    std::vector<glm::vec3> directions;
    for (int row = 0; row < cells.y; ++row)
        for (int column = 0; column < cells.x; ++column) {
            // The middle of the cell, in clip space from -1 to 1: with 24 columns the first is at
            // about -0.958 and the last at 0.958.
            const float x = (column + 0.5f) / cells.x * 2.0f - 1.0f;
            const float y = (row + 0.5f) / cells.y * 2.0f - 1.0f;
            // Two depths at the same x and y, each divided by its own w, give two world points on
            // the ray. Their difference may point backwards, depending on the projection's depth
            // range, so it is turned to face forward.
            glm::vec4 a = to_world * glm::vec4(x, y, -0.5f, 1.0f);
            glm::vec4 b = to_world * glm::vec4(x, y, 0.5f, 1.0f);
            glm::vec3 direction = glm::normalize(glm::vec3(b) / b.w - glm::vec3(a) / a.w);
            if (glm::dot(direction, view.forward) < 0.0f) direction = -direction;
            directions.push_back(direction);
        }

    struct Candidate {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        glm::mat4 from_world;
        glm::vec3 centre;
        float radius;
    };
    std::vector<Candidate> candidates;
    const float least_angle = glm::radians(kCandidateDegrees);
    for (const MeshRenderer* renderer : engine.find_scripts<MeshRenderer>()) {
        // Land is left out altogether, so it blocks no rays either: an object behind a rise in the
        // road is still counted.
        if (!renderer->visible() || is_land(*renderer)) continue;
        const int layer = renderer->node().layer();
        if (layer < 0 || layer > 31 || !((view.culling_mask >> layer) & 1u)) continue;
        const glm::mat4 model =
            renderer->node().world_matrix() * glm::scale(glm::mat4(1.0f), shape_scale(*renderer));
        if (!finite_placement(model)) continue;
        const Mesh* mesh = mesh_of(*renderer);
        if (!mesh) continue;
        // The sphere has to cover the axis stretched most: a box scaled to 16 x 1 x 0.3 takes 16.
        const float scale =
            std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                      glm::length(glm::vec3(model[2]))});
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1.0f));
        const float radius = mesh->radius * scale;
        const glm::vec3 to_centre = centre - view.eye;
        const float distance = glm::length(to_centre);
        if (glm::dot(to_centre, view.forward) < -radius) continue;  // behind the eye
        // The asin is the sphere's angular radius. At radius 3 an object 8 m away spans 22 degrees
        // and stays, while at 10 m it spans 17.5 and goes. With the eye inside the sphere asin has
        // no value, and the object is kept.
        if (distance > radius && std::asin(radius / distance) < least_angle) continue;
        candidates.push_back({renderer, mesh, glm::inverse(model), centre, radius});
    }

    std::vector<int> hits(candidates.size(), 0);
    for (const glm::vec3& direction : directions) {
        const float ahead = glm::dot(direction, view.forward);
        // The near plane is flat, so a slanted ray travels further to reach it: 0.3 m straight
        // ahead, 0.6 m at 60 degrees off. The lower bound keeps the division finite for rays
        // almost square to the view.
        const float skip = kNearClip / std::max(ahead, 1e-3f);
        float best = std::numeric_limits<float>::max();
        int owner = -1;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            // The ray's nearest approach to the bounding sphere first: most miss it.
            const glm::vec3 to_centre = c.centre - view.eye;
            const float along = glm::dot(to_centre, direction);
            const float off = glm::length(to_centre - direction * along);
            if (off > c.radius || along + c.radius < skip) continue;
            // The direction must not be normalised again: in a mesh scaled by 2 it is 0.5 long,
            // and its parameter still counts world metres.
            Ray local{glm::vec3(c.from_world * glm::vec4(view.eye, 1.0f)),
                      glm::vec3(c.from_world * glm::vec4(direction, 0.0f))};
            // Moved to the mesh's space the ray keeps its parameter: distances stay comparable.
            Ray from_near = local;
            from_near.origin += local.direction * skip;
            const float at = c.mesh->nearest(from_near, best - skip);
            // The ray starts at the near plane, so `skip` comes off the limit and goes back onto
            // the hit. `nearest` returns the limit itself on a miss, hence the strict comparison;
            // on a tie the earlier candidate keeps the ray.
            if (at < best - skip) {
                best = at + skip;
                owner = static_cast<int>(i);
            }
        }
        if (owner >= 0) ++hits[owner];
    }

    Cover cover;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A share of all the rays, including those that met nothing: 168 hits on a 24 x 14 grid
        // make 0.5. If no ray hit a candidate, the Cover stays at share 0 with an empty name.
        const float share = static_cast<float>(hits[i]) / static_cast<float>(directions.size());
        if (share > cover.share) cover = {share, name_of(candidates[i].renderer->node())};
    }
    return cover;
}

}  // namespace vk
