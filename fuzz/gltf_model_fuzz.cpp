// Model files are outside input (a modeller replaces them): any bytes give a model or problems
// naming the file, never a crash, and a model that reads is one the window can draw as it is —
// whole triangles, finite positions and normals, parts and meshes that point at what exists.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scenes/content/model_file.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<vk::ContentProblem> problems;
    // No folder: the fuzzer's files never reach the disk.
    const auto model = vk::parse_model(bytes, "fuzz.glb", "fuzz", "", problems);
    check(model.has_value() == problems.empty());
    for (const vk::ContentProblem& problem : problems)
        check(problem.file == "fuzz.glb" && !problem.reason.empty());
    if (!model) return 0;
    size_t vertices = 0;
    for (const vk::ModelMesh& mesh : model->meshes) {
        check(!mesh.vertices.empty() && mesh.vertices.size() % 3 == 0);
        vertices += mesh.vertices.size();
        for (const vk::ModelVertex& v : mesh.vertices)
            check(finite(v.position) && finite(v.normal));
    }
    check(vertices <= vk::kMaxModelVertices);
    for (const vk::ModelPart& part : model->parts) {
        check(part.mesh < static_cast<int>(model->meshes.size()));
        check(finite(part.position) && finite(part.scale));
        for (int child : part.children)
            check(child >= 0 && static_cast<size_t>(child) < model->parts.size());
    }
    for (int root : model->roots)
        check(root >= 0 && static_cast<size_t>(root) < model->parts.size());
    return 0;
}
