/*
 * Reduces the level's ground and wall meshes to points and circles on the ground plane, then moves
 * the child nodes named "hill_..." outward, step by step, while they are too near one of them.
 * Height plays no part in the test.
 */
#include "scenes/hill_ring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "scenes/content/content_data.h"

namespace vk {

namespace {

// With the default step of 40, 30 steps move a hill at most 1200; it then stays there even if it
// is still too near.
constexpr int kMostSteps = 30;
constexpr size_t kRoadSampleEvery = 6;  // of a road strip's vertices: its edges are dense enough

struct Footprint {
    glm::vec2 at;  // on the ground, x and z
    float radius;
};

glm::vec2 flat(glm::vec3 p) {
    return {p.x, p.z};
}

// Where the level's road, ramps and rails lie, seen from above.
std::vector<Footprint> road_footprints(const SceneNode& level) {
    std::vector<Footprint> out;
    std::vector<MeshRenderer*> looks;
    level.get_scripts_in_children<MeshRenderer>(looks, true);
    for (const MeshRenderer* look : looks) {
        const SceneNode& node = look->node();
        if (node.tag() != kGroundTag && node.tag() != kWallTag) continue;
        if (look->shape == MeshShape::Built) {
            if (!look->built_mesh) continue;
            const std::vector<glm::vec3>& points = look->built_mesh->positions;
            for (size_t i = 0; i < points.size(); i += kRoadSampleEvery)
                out.push_back({flat(node.transform_point(points[i])), 0.0f});
            continue;
        }
        // A piece counts as the circle round its rectangle, so its turn doesn't matter: 6 by 8
        // gives half sides 3 and 4 and a radius of 5.
        const glm::vec3 half = look->size * node.local_scale() * 0.5f;  // pieces are not scaled
        out.push_back({flat(node.position()), std::hypot(half.x, half.z)});
    }
    return out;
}

bool too_near(glm::vec2 hill, float reach, const std::vector<Footprint>& road) {
    for (const Footprint& piece : road)
        if (glm::distance(hill, piece.at) < reach + piece.radius) return true;
    return false;
}

}  // namespace

const HandlerTable& hills_clear_of_the_road::handler_table() {
    static const HandlerTable table("hills_clear_of_the_road");
    return table;
}

void hills_clear_of_the_road::before_first_frame() {
    const SceneNode* level = find_with_tag("Car_Level");
    if (!level) return;
    const std::vector<Footprint> road = road_footprints(*level);
    if (road.empty()) return;
    for (size_t child = 0; child < node().child_count(); ++child) {
        SceneNode* hill = node().child(child);
        if (hill->name().rfind("hill_", 0) != 0) continue;
        const auto* look = hill->get_script<MeshRenderer>();
        if (!look) continue;
        // Half the hill's width plus the open land: a hill 200 wide with a clearance of 150 gives
        // 250.
        const float reach = look->size.x * 0.5f + clearance;
        glm::vec3 at = hill->position();
        glm::vec2 out = flat(at) - flat(ring_centre);
        // A hill at the very centre has no outward direction, and normalising a zero vector would
        // give NaN, so it goes along +z.
        if (glm::length(out) < 1e-3f) out = {0.0f, 1.0f};
        out = glm::normalize(out);
        for (int i = 0; i < kMostSteps && too_near(flat(at), reach, road); ++i)
            at += glm::vec3(out.x, 0.0f, out.y) * step;
        hill->set_position(at);
    }
}

}  // namespace vk
