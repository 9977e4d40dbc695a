// Messages by name: send_message(node, "name", arg) calls the handler of that name on every script
// of the node that has one. Each script class lists its handlers once, in a static table, and UI
// buttons bind to handlers through the same table, so "bound in the scene" is data.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vk {

class Script;
class SceneNode;

enum class ArgKind { None, Int, Float, Bool, Text, Node };

// At most one argument: nothing, int, float, bool, text or a node.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, SceneNode*>;

const char* arg_kind_name(ArgKind kind);
ArgKind arg_kind_of(const MessageArg& arg);
std::string describe_arg(const MessageArg& arg);

struct HandlerEntry {
    std::string_view name;
    ArgKind kind = ArgKind::None;
    void (*call)(Script& target, const MessageArg& arg) = nullptr;
};

namespace detail {

template <typename T>
struct ArgKindOf;
template <> struct ArgKindOf<int> { static constexpr ArgKind value = ArgKind::Int; };
template <> struct ArgKindOf<float> { static constexpr ArgKind value = ArgKind::Float; };
template <> struct ArgKindOf<bool> { static constexpr ArgKind value = ArgKind::Bool; };
template <> struct ArgKindOf<std::string> { static constexpr ArgKind value = ArgKind::Text; };
template <> struct ArgKindOf<SceneNode*> { static constexpr ArgKind value = ArgKind::Node; };

template <typename Method>
struct MethodTraits;
template <typename C>
struct MethodTraits<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <typename C, typename A>
struct MethodTraits<void (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};

// The argument as the handler's kind; the caller has checked that it converts.
template <typename A>
A take_arg(const MessageArg& arg) {
    if constexpr (std::is_same_v<A, float>) {
        if (const int* as_int = std::get_if<int>(&arg)) return static_cast<float>(*as_int);
    }
    return std::get<A>(arg);
}

}  // namespace detail

// One table entry for a member function taking nothing or one int, float, bool, text or node.
//   handler<&game_starter::start_Engine>("start_Engine")
template <auto Method>
HandlerEntry handler(std::string_view name) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    using Arg = typename Traits::Arg;
    HandlerEntry entry;
    entry.name = name;
    if constexpr (std::is_void_v<Arg>) {
        entry.kind = ArgKind::None;
        entry.call = [](Script& target, const MessageArg&) { (static_cast<Class&>(target).*Method)(); };
    } else {
        entry.kind = detail::ArgKindOf<Arg>::value;
        entry.call = [](Script& target, const MessageArg& arg) {
            (static_cast<Class&>(target).*Method)(detail::take_arg<Arg>(arg));
        };
    }
    return entry;
}

// A script class's handlers by name, with its base class's handlers folded in.
class HandlerTable {
public:
    explicit HandlerTable(std::string_view class_name, std::vector<HandlerEntry> entries = {});
    HandlerTable(std::string_view class_name, const HandlerTable& base,
                 std::vector<HandlerEntry> entries);

    std::string_view class_name() const { return class_name_; }
    const HandlerEntry* find(std::string_view name) const;
    const std::vector<HandlerEntry>& entries() const { return ordered_; }

private:
    void add(const HandlerEntry& entry);

    std::string_view class_name_;
    std::vector<HandlerEntry> ordered_;
    std::unordered_map<std::string_view, size_t> by_name_;
};

// Whether an argument can be handed to a handler of this kind (int widens to float; a handler that
// takes nothing ignores any argument).
bool arg_fits(ArgKind handler_kind, const MessageArg& arg);

// Calls one script's handler; false (and a log line) when the argument does not fit.
bool call_handler(Script& target, const HandlerEntry& entry, const MessageArg& arg);

// Calls the named handler on one script; false when it has none or the argument does not fit.
bool call_handler(Script& target, std::string_view name, const MessageArg& arg = {});

// Delivers a message to every script on an active node that handles it; disabled scripts receive
// messages too. No receiver is not an error. Returns how many scripts received it.
int send_message(SceneNode* node, std::string_view name, const MessageArg& arg = {});

}  // namespace vk
