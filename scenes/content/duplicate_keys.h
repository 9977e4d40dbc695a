// DuplicateKeys: follows a parse through the document and notes every key an object already has.
// The JSON reader keeps the last of two equal keys without a word, so a file saying "number" twice
// would quietly become some other car; this makes it a problem of that file and that field.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vk {

class DuplicateKeys {
public:
    // The parse callback: hand it every event in order; it keeps every value.
    bool see(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);

    // Where each repeated key sits, as a field name: "number", "pieces[2].name".
    const std::vector<std::string>& found() const { return found_; }

private:
    struct Open {
        bool is_object = false;
        std::string at;  // the field name of this object or list
        std::set<std::string> keys;
        std::string key;  // the object's latest key
        size_t next = 0;  // the list's next index
    };

    // The field name of the value that starts now inside the innermost open object or list.
    std::string next_field();

    std::vector<Open> open_;
    std::vector<std::string> found_;
};

}  // namespace vk
