// Model files: glTF 2.0 models (.glb or .gltf) read into a CPU Model, so a modeller can replace any
// of the game's models from a standard tool. A file that cannot be used (missing, a broken buffer,
// an accessor reaching past its buffer, no meshes, wrong component types, absurd counts) gives
// problems naming the file and no model; it never crashes the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/model.h"
#include "scenes/content/content_problem.h"

namespace vk {

inline constexpr size_t kMaxModelFileBytes = 16u << 20;
inline constexpr size_t kMaxModelVertices = 1u << 20;  // after triangles are unshared
inline constexpr size_t kMaxModelParts = 4096;

// Full: every mesh's triangles, for drawing. Outline: the part tree and each mesh's extent and
// vertex count, checked the same way, without the triangles (what the scene builders need).
enum class ModelDetail { Full, Outline };

// Parses a model from the bytes of a file: a .glb when `bytes` starts with the binary header,
// else glTF JSON (whose external buffers are looked up in `base_dir`). `file` names it in problems;
// the model is named `name`.
std::optional<Model> parse_model(std::string_view bytes, const std::string& file,
                                 const std::string& name, const std::filesystem::path& base_dir,
                                 std::vector<ContentProblem>& problems,
                                 ModelDetail detail = ModelDetail::Full);

// Reads `file`; the model is named after the file without its extension.
std::optional<Model> load_model_file(const std::filesystem::path& file,
                                     std::vector<ContentProblem>& problems,
                                     ModelDetail detail = ModelDetail::Full);

// data/models/NAME.glb, or NAME.gltf when there is no .glb; NAME.glb when neither exists.
std::filesystem::path model_file_path(const std::filesystem::path& data_dir, std::string_view name);

}  // namespace vk
