// JsonFields: the checked reads every content parser is made of. Each read names its field
// ("pieces[3].size") in the problem it notes, so a parser is a list of reads and nothing else.
// A missing optional field leaves the value as it was (the struct's default).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/color.h"
#include "scenes/content/content_problem.h"

namespace vk {

using Json = nlohmann::json;

enum class Need { Required, Optional };

class JsonFields {
public:
    JsonFields(std::string file, std::vector<ContentProblem>& problems)
        : file_(std::move(file)), problems_(problems) {}

    // The whole text as a JSON object, or nothing (too big, too deep, bad syntax, not an object).
    std::optional<Json> parse_object(std::string_view text);

    void problem(const std::string& field, const std::string& reason);
    bool failed() const { return failed_; }

    // `at` is where `object` sits ("" for the file's top, "pieces[3]"); `key` the field in it.
    static std::string field_name(const std::string& at, std::string_view key);

    // Notes each key of `object` that is not in `known`: a misspelt field would otherwise be lost.
    void only_known(const Json& object, const std::string& at,
                    std::initializer_list<std::string_view> known);

    // The member, or nullptr (noted when required).
    const Json* member(const Json& object, const std::string& at, std::string_view key, Need need);
    // The member when it is an object / an array of at most `max_items`; else nullptr, noted.
    const Json* object(const Json& object, const std::string& at, std::string_view key, Need need);
    const Json* array(const Json& object, const std::string& at, std::string_view key, Need need,
                      size_t max_items);

    bool read(const Json& object, const std::string& at, std::string_view key, Need need,
              float& out, float low, float high);
    bool read(const Json& object, const std::string& at, std::string_view key, Need need, int& out,
              int low, int high);
    bool read(const Json& object, const std::string& at, std::string_view key, Need need,
              bool& out);
    bool read(const Json& object, const std::string& at, std::string_view key, Need need,
              std::string& out, size_t max_length);
    // Three numbers, each in [low, high].
    bool read(const Json& object, const std::string& at, std::string_view key, Need need,
              glm::vec3& out, float low, float high);
    // A size: three numbers above 0 and at most `largest`.
    bool read_size(const Json& object, const std::string& at, std::string_view key, Need need,
                   glm::vec3& out, float largest);
    // [r, g, b] or [r, g, b, a], whole numbers 0..255.
    bool read_colour(const Json& object, const std::string& at, std::string_view key, Need need,
                     Color& out);
    // A value that is already at hand (an array element) as three numbers in [low, high].
    bool read_vec3(const Json& value, const std::string& field, glm::vec3& out, float low,
                   float high);

private:
    std::string file_;
    std::vector<ContentProblem>& problems_;
    bool failed_ = false;
};

}  // namespace vk
