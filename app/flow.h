// Flows: a play-through written one command a line, as a player would do it. This file is the
// parsed form and the parser; flow_commands.h says what each command means, flow_runner.h runs it.
//
//   # buy the second car
//   load main_menu
//   press main_menu.go_garage
//   wait 1.5
//   expect-text "Garage"
//
// `#` starts a comment, words are split at spaces and tabs, and "double quotes" keep a text with
// spaces (or a `#`) in one word; \" and \\ inside quotes stand for " and \.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class FlowCommandTable;

struct FlowArg {
    std::string text;
    bool quoted = false;  // written in "quotes": always a text, never a number or range
};

struct FlowCommand {
    int line = 0;               // 1-based line in the flow file
    std::string name;           // "press", "expect-pref", ...
    std::vector<FlowArg> args;  // the words after the name
};

struct Flow {
    std::string file;  // as given on the command line; messages start with it
    std::vector<FlowCommand> commands;
};

struct FlowError {
    std::string file;
    int line = 0;  // 0: the file as a whole (unreadable, too big)
    std::string what;

    // "FILE:LINE: malformed flow: WHAT"
    std::string message() const;
};

struct FlowParseResult {
    std::optional<Flow> flow;  // set when the whole file is well-formed
    FlowError error;           // otherwise, the first thing wrong
};

// Flows are written by hand and small; anything bigger is a mistake, not a flow.
constexpr size_t kMaxFlowBytes = 1 << 20;

// Checks every line against the commands' shapes; the first malformed line stops the parse.
FlowParseResult parse_flow(std::string_view text, std::string file_name,
                           const FlowCommandTable& commands);
FlowParseResult load_flow_file(const std::filesystem::path& path, const FlowCommandTable& commands);

// One line split into words; what is wrong in `error` when it cannot be.
struct FlowWords {
    std::vector<FlowArg> words;
    std::string error;
};
FlowWords split_flow_line(std::string_view line);

}  // namespace vk
