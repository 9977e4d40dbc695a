/*
 * Keeps a stack of the objects and lists the parse is inside, each with its own field name, so a
 * repeated key can be reported by its full path. see grows and shrinks the stack; next_field names
 * what starts inside its top entry.
 */
#include "scenes/content/duplicate_keys.h"

namespace vk {

std::string DuplicateKeys::next_field() {
    if (open_.empty()) return "";
    Open& inner = open_.back();
    // Naming a list item also uses up its index, so ask once for each item.
    if (!inner.is_object) return inner.at + "[" + std::to_string(inner.next++) + "]";
    return inner.at.empty() ? inner.key : inner.at + "." + inner.key;
}

bool DuplicateKeys::see(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
        case Event::object_start:
        case Event::array_start: {
            Open opened;
            opened.is_object = event == Event::object_start;
            // Named before the push, while the parent is still on top.
            opened.at = next_field();
            open_.push_back(std::move(opened));
            break;
        }
        case Event::object_end:
        case Event::array_end:
            if (!open_.empty()) open_.pop_back();
            break;
        case Event::key:
            if (!open_.empty() && parsed.is_string()) {
                Open& object = open_.back();
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second) found_.push_back(next_field());
            }
            break;
        case Event::value:
            // Only plain values come here; in a list each takes up an index.
            if (!open_.empty() && !open_.back().is_object) ++open_.back().next;
            break;
    }
    return true;
}

}  // namespace vk
