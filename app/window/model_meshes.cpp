/*
 * Turns a mesh name into GPU buffers through two caches: find() looks up the full name, and on a
 * miss splits it into a model and an index and asks file() for the model, which uploads all its
 * meshes at once. Both caches keep failures too, so a bad name or file is tried and logged once.
 * Pointers handed out last as long as this object, because each File sits behind a unique_ptr and
 * its mesh list is complete before anything points into it.
 */
#include "app/window/model_meshes.h"

#include <cstddef>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/render/model.h"
#include "scenes/content/model_file.h"

namespace vk {

ModelMeshes::ModelMeshes(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

ModelMeshes::~ModelMeshes() {
    for (auto& [name, file] : files_)
        for (GpuMesh& mesh : file->meshes) {
            glDeleteBuffers(1, &mesh.buffer);
            glDeleteVertexArrays(1, &mesh.vao);
        }
}

ModelMeshes::File* ModelMeshes::file(const std::string& model) {
    if (auto it = files_.find(model); it != files_.end()) return it->second.get();
    auto file = std::make_unique<File>();
    std::vector<ContentProblem> problems;
    const std::optional<Model> loaded =
        load_model_file(model_file_path(data_dir_, model), problems);
    for (const ContentProblem& problem : problems)
        Log::warning(problem.message());
    if (loaded) {
        for (const ModelMesh& source : loaded->meshes) {
            GpuMesh mesh;
            glGenVertexArrays(1, &mesh.vao);
            glGenBuffers(1, &mesh.buffer);
            glBindVertexArray(mesh.vao);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
            glBufferData(GL_ARRAY_BUFFER, source.vertices.size() * sizeof(ModelVertex),
                         source.vertices.data(), GL_STATIC_DRAW);
            const struct {
                GLuint location;
                GLint size;
                size_t offset;
            } attributes[] = {{0, 3, offsetof(ModelVertex, position)},
                              {1, 3, offsetof(ModelVertex, normal)},
                              {2, 2, offsetof(ModelVertex, uv)},
                              {3, 4, offsetof(ModelVertex, colour)}};
            for (const auto& a : attributes) {
                glEnableVertexAttribArray(a.location);
                // This records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so
                // both have to be bound first.
                glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                      reinterpret_cast<void*>(a.offset));
            }
            mesh.vertices = static_cast<GLsizei>(source.vertices.size());
            mesh.centre = (source.bounds_min + source.bounds_max) * 0.5f;
            // Half the box's diagonal, so the sphere reaches its corners: a box from (0, 0, 0) to
            // (2, 4, 4) has diagonal 6, giving radius 3.
            mesh.radius = glm::length(source.bounds_max - source.bounds_min) * 0.5f;
            mesh.texture = source.texture;
            file->meshes.push_back(mesh);
        }
        glBindVertexArray(0);
    }
    return files_.emplace(model, std::move(file)).first->second.get();
}

const GpuMesh* ModelMeshes::find(const std::string& mesh_name) {
    if (auto it = by_name_.find(mesh_name); it != by_name_.end()) return it->second;
    std::string model;
    int index = 0;
    const GpuMesh* mesh = nullptr;
    if (split_model_mesh_name(mesh_name, &model, &index)) {
        File* loaded = file(model);
        // The cast turns a negative index into a huge one, which fails the test; a model that
        // didn't load has no meshes, so its indices fail too.
        if (static_cast<size_t>(index) < loaded->meshes.size()) mesh = &loaded->meshes[index];
    } else {
        Log::warning("no model mesh is named '" + mesh_name + "'");
    }
    by_name_.emplace(mesh_name, mesh);
    return mesh;
}

}  // namespace vk
