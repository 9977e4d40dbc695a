/*
 * Finds script handlers by name and calls them with a variant argument. send_message() looks the
 * name up in each script's table, and call_handler() checks the argument's kind before the entry's
 * function pointer unpacks it. A table keeps its entries in a vector, with a map from name to
 * position for lookup.
 */
#include "engine/messages.h"

#include "engine/log.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

const char* arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::Text: return "text";
        case ArgKind::Node: return "node";
    }
    return "?";
}

// Relies on ArgKind listing its kinds in the same order as the alternatives of MessageArg; a new
// kind must take the same place in both.
ArgKind arg_kind_of(const MessageArg& arg) { return static_cast<ArgKind>(arg.index()); }

std::string describe_arg(const MessageArg& arg) {
    switch (arg_kind_of(arg)) {
        case ArgKind::None: return "";
        case ArgKind::Int: return std::to_string(std::get<int>(arg));
        case ArgKind::Float: return std::to_string(std::get<float>(arg));
        case ArgKind::Bool: return std::get<bool>(arg) ? "true" : "false";
        case ArgKind::Text: return std::get<std::string>(arg);
        case ArgKind::Node: {
            SceneNode* node = std::get<SceneNode*>(arg);
            return node ? node->name() : "none";
        }
    }
    return "";
}

// The table keeps views of the names, not copies, so their text must outlive it, as string
// literals do.
HandlerTable::HandlerTable(std::string_view class_name, std::vector<HandlerEntry> entries)
    : class_name_(class_name) {
    for (const auto& entry : entries) add(entry);
}

HandlerTable::HandlerTable(std::string_view class_name, const HandlerTable& base,
                           std::vector<HandlerEntry> entries)
    : class_name_(class_name) {
    // The base goes first so that the class's own entries can override it: base a, b with own b, c
    // gives a, own b, c.
    for (const auto& entry : base.entries()) add(entry);
    for (const auto& entry : entries) add(entry);
}

void HandlerTable::add(const HandlerEntry& entry) {
    auto it = by_name_.find(entry.name);
    if (it != by_name_.end()) {
        ordered_[it->second] = entry;  // a derived class's handler replaces its base's
        return;
    }
    by_name_.emplace(entry.name, ordered_.size());
    ordered_.push_back(entry);
}

const HandlerEntry* HandlerTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    // Entries are added only during construction, so the pointer stays good as long as the table
    // does.
    return it == by_name_.end() ? nullptr : &ordered_[it->second];
}

bool arg_fits(ArgKind handler_kind, const MessageArg& arg) {
    const ArgKind given = arg_kind_of(arg);
    if (handler_kind == ArgKind::None) return true;
    if (handler_kind == given) return true;
    // Widening goes one way: an int handler refuses a float. take_arg() converts this pair only,
    // and other mismatches would make std::get throw.
    return handler_kind == ArgKind::Float && given == ArgKind::Int;
}

bool call_handler(Script& target, const HandlerEntry& entry, const MessageArg& arg) {
    if (!arg_fits(entry.kind, arg)) {
        Log::error(std::string(target.class_name()) + "." + std::string(entry.name) + " takes " +
                   arg_kind_name(entry.kind) + ", was given " + arg_kind_name(arg_kind_of(arg)));
        return false;
    }
    // The entry casts the target to the class that listed the handler, so it must come from that
    // script's own table.
    entry.call(target, arg);
    return true;
}

bool call_handler(Script& target, std::string_view name, const MessageArg& arg) {
    const HandlerEntry* entry = target.handlers().find(name);
    if (!entry) return false;
    return call_handler(target, *entry, arg);
}

int send_message(SceneNode* node, std::string_view name, const MessageArg& arg) {
    if (!node || !node->active_in_hierarchy()) return 0;
    // Scripts are only deleted at the end of a frame, so the pointers stay good while handlers
    // run; scripts a handler adds are not part of this delivery.
    const size_t count = node->script_count();
    int delivered = 0;
    for (size_t i = 0; i < count; ++i) {
        Script* script = node->script(i);
        const HandlerEntry* entry = script->handlers().find(name);
        // A script that refuses the argument logs an error and is not counted; the scripts after
        // it still get the message.
        if (entry && call_handler(*script, *entry, arg)) ++delivered;
    }
    return delivered;
}

}  // namespace vk
