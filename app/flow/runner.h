// FlowRunner: plays a parsed flow on a running engine, one command after the other, each frame
// through the front-end, and stops at the first expectation that does not hold.
#pragma once

#include <cstdint>
#include <string>

#include "app/flow.h"
#include "app/flow/commands.h"

namespace vk {

class Engine;
class Frontend;

// Exit statuses of a flow run, as the program returns them.
constexpr int kFlowPassed = 0;
constexpr int kFlowFailed = 1;
constexpr int kFlowMalformed = 2;

struct FlowResult {
    int exit_code = kFlowPassed;
    std::string message;      // why it failed: "FILE:LINE: expected ... but ..."
    size_t commands_run = 0;  // including the one that failed
    uint64_t frames_run = 0;
    bool quit = false;  // ended by a `quit` line
};

class FlowRunner {
public:
    FlowRunner(Engine& engine, Frontend& frontend, const FlowCommandTable& commands)
        : engine_(engine), frontend_(frontend), commands_(commands) {}

    FlowResult run(const Flow& flow);

private:
    Engine& engine_;
    Frontend& frontend_;
    const FlowCommandTable& commands_;
};

}  // namespace vk
