// The flow language: every command's shape (checked when the file is read) and what it does
// (when the runner reaches it). The table is open: the race code adds the car commands (`hold`,
// `release`, `autopilot`) with set_handler, and a new command is one `add`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/flow.h"
#include "engine/messages.h"

namespace vk {

class Engine;
class Frontend;

// What a command did: go on with the next line, end the run early, or stop the run.
struct FlowStep {
    enum class Kind { Continue, Quit, Failed, Malformed };
    Kind kind = Kind::Continue;
    std::string message;  // for Failed and Malformed: "FILE:LINE: ..."

    static FlowStep next() { return {}; }
    static FlowStep quit() { return {Kind::Quit, {}}; }
};

// What a command handler works with: the game, the front-end that runs its frames, and the line.
class FlowContext {
public:
    FlowContext(Engine& engine, Frontend& frontend, const Flow& flow, const FlowCommand& command,
                uint64_t& frames_run)
        : engine(engine),
          frontend(frontend),
          flow(flow),
          command(command),
          frames_run_(frames_run) {}

    Engine& engine;
    Frontend& frontend;
    const Flow& flow;
    const FlowCommand& command;

    // One frame through the front-end; false once the game has ended (window closed, signal).
    bool run_frame();
    uint64_t frames_run() const { return frames_run_; }

    // "FILE:LINE: expected EXPECTED but ACTUAL"
    FlowStep fail(std::string_view expected, std::string_view actual) const;
    // "FILE:LINE: WHAT", for failures that read better without "expected"
    FlowStep fail_with(std::string_view what) const;
    // A line that is well-formed text but cannot be carried out as written (an argument of the
    // wrong kind for the handler it names): the flow's mistake, not the game's.
    FlowStep malformed(std::string_view what) const;

    const std::string& arg(size_t index) const { return command.args.at(index).text; }
    bool has_arg(size_t index) const { return index < command.args.size(); }

private:
    std::string where() const;
    uint64_t& frames_run_;
};

using FlowHandler = std::function<FlowStep(FlowContext&)>;
// "" when the line is well-formed, otherwise what is wrong with it.
using FlowCheck = std::function<std::string(const FlowCommand&)>;

struct FlowCommandDef {
    std::string name;
    std::string usage;  // "wait SECONDS": shown with a malformed line
    size_t min_args = 0;
    size_t max_args = 0;
    FlowCheck check;  // optional: argument values
    FlowHandler run;
};

class FlowCommandTable {
public:
    // Every command the design's flow table lists. `hold`, `release` and `autopilot` fail with
    // "not available" until the race code gives them handlers.
    static FlowCommandTable standard();

    void add(FlowCommandDef def);  // replaces a command of the same name
    // Gives an existing command a new handler; false when there is no such command.
    bool set_handler(std::string_view name, FlowHandler run);
    const FlowCommandDef* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, FlowCommandDef, std::less<>> commands_;
};

// A flow word as a handler argument of this kind, as `press` and `send` read theirs; nothing (and
// why in *why_not) when it does not read as one. A node argument names an active node.
std::optional<MessageArg> read_handler_arg(Engine& engine, ArgKind kind, std::string_view word,
                                           std::string* why_not);

// Guards for commands whose frames are counted by the runner. A wait gets this much real time on
// top of ten times its length before it is called stuck (time scale 0 would otherwise hang).
constexpr double kWaitGraceSeconds = 30.0;
constexpr int64_t kMaxFlowFrames = 10'000'000;   // `frames N` and `--frames`: about 46 h at 60 fps
constexpr double kMaxFlowSeconds = 24 * 3600.0;  // `wait`, `hold`, `autopilot`

}  // namespace vk
