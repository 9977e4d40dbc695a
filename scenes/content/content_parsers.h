// Parsers for one content file each. They never throw and never trust the text: every field is
// checked for its type and range, unknown fields are named, and each problem lands in `problems`
// with the file and the field. A file with any problem gives nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/content_data.h"

namespace vk {

inline constexpr size_t kMaxContentFileBytes = 1 << 20;  // 1 MiB: far above any real level

std::optional<LevelData> parse_level(std::string_view json_text, const std::string& file,
                                     std::vector<ContentProblem>& problems);
std::optional<EnvironmentData> parse_environment(std::string_view json_text,
                                                 const std::string& file,
                                                 std::vector<ContentProblem>& problems);
std::optional<CarData> parse_car(std::string_view json_text, const std::string& file,
                                 std::vector<ContentProblem>& problems);

}  // namespace vk
