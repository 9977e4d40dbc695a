// Writes the game's generated models: make_models [OUT_DIR] (data/models of the source tree by
// default), the cars from data/cars and the arches from data/environments. Run it after changing a
// recipe, a car's proportions or colours, or adding a car, and commit the files it writes.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "scenes/content/load_content.h"
#include "tools/make_models/model_recipes.h"

int main(int argc, char** argv) {
    const std::filesystem::path data_dir(VK_SOURCE_DATA_DIR);
    const std::filesystem::path out_dir =
        argc > 1 ? std::filesystem::path(argv[1]) : data_dir / "models";
    const vk::Content content = vk::load_content(data_dir);
    for (const vk::ContentProblem& problem : content.problems)
        std::fprintf(stderr, "make_models: %s\n", problem.message().c_str());
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::fprintf(stderr, "make_models: cannot create %s: %s\n", out_dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    size_t total = 0;
    for (const vk::Model& model : vk::models::make_all_models(content)) {
        const std::string bytes = vk::models::encode_glb(model);
        const std::filesystem::path file = out_dir / (model.name + ".glb");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_models: cannot write %s\n", file.c_str());
            return 1;
        }
        size_t triangles = 0;
        for (const vk::ModelMesh& mesh : model.meshes)
            triangles += mesh.vertices.size() / 3;
        std::printf("%-20s %5zu triangles %8zu bytes\n", model.name.c_str(), triangles,
                    bytes.size());
        total += bytes.size();
    }
    std::printf("total %zu bytes in %s\n", total, out_dir.c_str());
    return 0;
}
