// ModelMeshes: the meshes of the model files, uploaded the first time a MeshRenderer names one
// ("car_1#0": mesh 0 of data/models/car_1.glb) and kept for the run. A file that is missing or
// broken is logged once, with the loader's problems, and its meshes draw as nothing.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/gpu_mesh.h"

namespace vk {

class ModelMeshes {
public:
    explicit ModelMeshes(std::filesystem::path data_dir);
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    // The mesh of that name, or nullptr when it cannot be had.
    const GpuMesh* find(const std::string& mesh_name);

private:
    struct File {
        std::vector<GpuMesh> meshes;
    };
    File* file(const std::string& model);

    std::filesystem::path data_dir_;
    std::map<std::string, std::unique_ptr<File>, std::less<>> files_;
    // The last lookup: a frame asks for the same names over and over.
    std::map<std::string, const GpuMesh*, std::less<>> by_name_;
};

}  // namespace vk
