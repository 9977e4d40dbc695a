/*
 * Turns the text of a flow into a list of commands. load_flow_file reads the bytes and hands them
 * to parse_flow, which cuts them into lines, has split_flow_line cut each line into words, and has
 * check_command hold the words against the command table. The first thing wrong ends the parse
 * with its file and line, and the flow is put in the result only after the last line has passed.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/flow.h"
#include "app/flow/commands.h"
#include "app/flow/values.h"

namespace vk {

std::string FlowError::message() const {
    // A line above 0 is added to the file name, as in "a.flow:12: malformed flow: ...". Faults of
    // the file as a whole have no line to name.
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    return text + ": malformed flow: " + what;
}

FlowWords split_flow_line(std::string_view line) {
    FlowWords result;
    size_t i = 0;
    // '\r' counts as a space because parse_flow cuts at '\n' only; without it, files with CRLF
    // line ends would carry a '\r' in the last word of each line.
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (is_space(line[i])) {
            ++i;
            continue;
        }
        // A '#' starts a comment anywhere outside quotes, even right after a word: `wait 2#x`
        // gives the words `wait` and `2`.
        if (line[i] == '#') break;
        FlowArg word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i];
                if (c == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.text += c;
                    ++i;
                }
            }
            if (!closed) {
                result.error = "a quoted text is not closed (missing \")";
                return result;
            }
            // After the closing quote only a space, a comment or the end of the line may follow:
            // `"a"#note` is fine, `"a"b` is refused.
            if (i < line.size() && !is_space(line[i]) && line[i] != '#') {
                result.error = "a quoted text must be followed by a space";
                return result;
            }
        } else {
            while (i < line.size() && !is_space(line[i]) && line[i] != '#') {
                // Unquoted characters are copied one for one, so i minus the word's length is
                // where the word began. In `say ab"c` the quote is at 6 and the word holds 2
                // characters, so the message quotes from 4: ab"c.
                if (line[i] == '"') {
                    result.error = "a quote in the middle of " +
                                   quoted_for_message(line.substr(i - word.text.size())) +
                                   "; put the whole text in quotes";
                    return result;
                }
                word.text += line[i++];
            }
        }
        // An empty quoted text `""` is kept as a word and counts as an argument.
        result.words.push_back(std::move(word));
    }
    return result;
}

namespace {

// Returns an empty string for a good command, otherwise the first fault found. The count is tested
// before the command's own check runs, because those checks index the arguments without looking at
// how many there are.
std::string check_command(const FlowCommand& command, const FlowCommandTable& commands) {
    const FlowCommandDef* def = commands.find(command.name);
    if (!def) return "unknown command " + quoted_for_message(command.name);
    const size_t count = command.args.size();
    if (count < def->min_args || count > def->max_args)
        return command.name + " takes " +
               (def->min_args == def->max_args
                    ? std::to_string(def->min_args)
                    : std::to_string(def->min_args) + " to " + std::to_string(def->max_args)) +
               (def->max_args == 1 && def->min_args == 1 ? " argument" : " arguments") + ", got " +
               std::to_string(count) + " (usage: " + def->usage + ")";
    if (def->check) {
        std::string wrong = def->check(command);
        if (!wrong.empty()) return wrong + " (usage: " + def->usage + ")";
    }
    return {};
}

}  // namespace

FlowParseResult parse_flow(std::string_view text, std::string file_name,
                           const FlowCommandTable& commands) {
    FlowParseResult result;
    result.error.file = file_name;
    Flow flow;
    flow.file = std::move(file_name);
    if (text.size() > kMaxFlowBytes) {
        result.error.what = "the file is larger than " + std::to_string(kMaxFlowBytes) + " bytes";
        return result;
    }
    int line_number = 0;
    size_t start = 0;
    // Each pass takes one line without its '\n'. A last line with no '\n' is still read, and a
    // '\n' at the very end does not add an empty line: "a\nb" and "a\nb\n" both give two.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match
        // those in an editor.
        ++line_number;

        FlowWords split = split_flow_line(line);
        if (split.error.empty() && !split.words.empty() && split.words.front().quoted)
            split.error = "a line starts with a command name, not a quoted text";
        if (!split.error.empty()) {
            result.error.line = line_number;
            result.error.what = split.error;
            return result;
        }
        if (split.words.empty()) continue;

        FlowCommand command;
        command.line = line_number;
        command.name = std::move(split.words.front().text);
        // The words after the name are moved out, not copied; split is not read again in this
        // pass.
        command.args.assign(std::make_move_iterator(split.words.begin() + 1),
                            std::make_move_iterator(split.words.end()));
        std::string wrong = check_command(command, commands);
        if (!wrong.empty()) {
            result.error.line = line_number;
            result.error.what = std::move(wrong);
            return result;
        }
        flow.commands.push_back(std::move(command));
    }
    result.flow = std::move(flow);
    return result;
}

FlowParseResult load_flow_file(const std::filesystem::path& path,
                               const FlowCommandTable& commands) {
    FlowParseResult result;
    result.error.file = path.string();
    // With an error_code, is_directory returns false instead of throwing when the path cannot be
    // examined; the open below then reports the reason.
    std::error_code error;
    // Tested first because on some systems, Linux among them, a folder opens without error and
    // only the read fails.
    if (std::filesystem::is_directory(path, error)) {
        result.error.what = "cannot read the flow: it is a folder";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error.what = std::string("cannot read the flow: ") + std::strerror(errno);
        return result;
    }
    // Read one byte past the cap so an oversized file is told apart from one exactly at it.
    std::string text(kMaxFlowBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail, which is the normal case here, so only
    // bad() counts as a read error. gcount() then trims the buffer to what was read.
    if (in.bad()) {
        result.error.what = "cannot read the flow: read error";
        return result;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    return parse_flow(text, path.string(), commands);
}

}  // namespace vk
