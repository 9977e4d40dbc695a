// Model: a 3D model on the CPU, as read from a glTF file — a tree of named parts (a car's body
// and each wheel are parts of their own, so the wheels can turn and steer), each part with at most
// one mesh. Everything is in game space (+X right, +Y up, +Z forward); the loader converts.
//
// A mesh is a plain triangle list, three vertices a triangle, wound counter-clockwise seen from
// outside like the engine's shapes. Colours are per vertex: a file's per-primitive base colours
// are baked into its vertices, so one mesh of many colours is one draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vk {

struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};  // linear RGBA
};

struct ModelMesh {
    std::string name;
    std::vector<ModelVertex> vertices;  // triangles; none in an outline (see model_file.h)
    size_t vertex_count = 0;            // of the triangles, also in an outline
    std::string texture;                // base-colour texture name, "" for none
    glm::vec3 bounds_min{0.0f};         // of the vertices, in the mesh's own space
    glm::vec3 bounds_max{0.0f};
};

struct ModelPart {
    std::string name;
    glm::vec3 position{0.0f};  // relative to the parent part
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;              // index into Model::meshes, -1 for none
    std::vector<int> children;  // indices into Model::parts
};

struct Model {
    std::string name;  // the file's name without its extension: "car_1"
    std::vector<ModelMesh> meshes;
    std::vector<ModelPart> parts;
    std::vector<int> roots;  // parts without a parent, in the file's scene order

    // The first part of that name, or nullptr.
    const ModelPart* find_part(std::string_view part_name) const;
};

// The name a MeshRenderer gives to draw mesh `index` of model `model`: "car_1#0". The window
// finds the file from it (data/models/car_1.glb) and uploads the model's meshes once.
std::string model_mesh_name(std::string_view model, int index);
// Splits a name made by model_mesh_name; false when `name` is not one.
bool split_model_mesh_name(std::string_view name, std::string* model, int* index);

}  // namespace vk
