/*
 * Looks up model parts by name, and joins or splits mesh names of the form model, '#', index.
 */
#include "engine/render/model.h"

#include <charconv>

namespace vk {

const ModelPart* Model::find_part(std::string_view part_name) const {
    for (const ModelPart& part : parts)
        if (part.name == part_name) return &part;
    return nullptr;
}

std::string model_mesh_name(std::string_view model, int index) {
    return std::string(model) + "#" + std::to_string(index);
}

bool split_model_mesh_name(std::string_view name, std::string* model, int* index) {
    // Searching from the end lets the model name hold a '#' itself: "a#b#2" splits into "a#b" and
    // 2.
    const size_t hash = name.rfind('#');
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == name.size()) return false;
    int value = 0;
    const char* first = name.data() + hash + 1;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Requiring end to equal last rejects trailing text such as "car#1x"; the outputs stay
    // untouched on failure.
    if (error != std::errc() || end != last || value < 0) return false;
    *model = std::string(name.substr(0, hash));
    *index = value;
    return true;
}

}  // namespace vk
