/*
 * Turns a level's road strips and course points into scene nodes under a given root. Each strip
 * with a valid mesh gets one node, whose collider and renderer take their triangles from that same
 * mesh, so what is drawn is also what is solid. The surface look is chosen through a temporary
 * PieceData that describes the strip as if it were a piece. Course points become tagged, empty
 * nodes in the level's order.
 */
#include "scenes/content/road_builder.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "scenes/content/road_mesh.h"
#include "scenes/content/surface_looks.h"

namespace vk {

namespace {

// The piece a strip would be, for the surface looks: they tile by its size in metres.
PieceData look_piece(const RoadStrip& strip) {
    PieceData piece;
    piece.name = strip.name;
    piece.colour = strip.colour;
    switch (strip.kind) {
        case RoadKind::Road:
            piece.tag = std::string(kGroundTag);
            piece.size = {strip.width, 1.0f, strip.length};
            break;
        case RoadKind::Ramp:
            piece.tag = std::string(kGroundTag);
            piece.shape = MeshShape::Wedge;
            piece.size = {strip.width, strip.rise, strip.length};
            break;
        case RoadKind::Rail:
            piece.tag = std::string(kWallTag);
            // For a rail the strip's width is used as its height, with a fixed thickness of 0.5.
            piece.size = {0.5f, strip.width, strip.length};
            break;
    }
    return piece;
}

void build_strip(SceneNode& root, const RoadStrip& strip, int env_num) {
    const std::shared_ptr<const BuiltMesh> mesh = road_strip_mesh(strip);
    // Tested before the node is created, so a strip without a usable mesh leaves no empty node
    // behind.
    if (!mesh || !mesh->is_valid()) return;
    const bool rail = strip.kind == RoadKind::Rail;
    SceneNode* node = root.create_child(strip.name);
    node->set_tag(std::string(rail ? kWallTag : kGroundTag));
    node->set_layer(rail ? layers::Default : layers::Ground);
    auto* collider = node->add_script<Collider>();
    collider->shape = ColliderShape::Mesh;
    collider->points = mesh->positions;
    collider->triangles.assign(mesh->indices.begin(), mesh->indices.end());
    MeshRenderer* renderer =
        add_coloured_mesh(*node, MeshShape::Built, glm::vec3(1.0f), strip.colour);
    renderer->built_mesh = mesh;
    dress_piece(*renderer, look_piece(strip), env_num);
}

}  // namespace

void build_roads(SceneNode& root, const LevelData& level) {
    // Leaves before either parent node is made, so a level without roads gets no course points.
    if (level.roads.empty()) return;
    SceneNode* track = root.create_child("track");
    for (const RoadStrip& strip : level.roads)
        build_strip(*track, strip, level.env_num);
    SceneNode* course = root.create_child("course");
    for (size_t i = 0; i < level.course.size(); ++i) {
        SceneNode* point = course->create_child("course_point_" + std::to_string(i));
        point->set_tag(kCoursePointTag);
        point->set_local_position(level.course[i]);
    }
}

}  // namespace vk
