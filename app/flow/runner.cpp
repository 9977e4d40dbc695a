/*
 * Plays the commands in order, giving each a new context, and returns at the first step that is
 * not Continue. Running out of lines counts as a pass.
 */
#include "app/flow/runner.h"

#include "engine/engine.h"

namespace vk {

FlowResult FlowRunner::run(const Flow& flow) {
    FlowResult result;
    for (const FlowCommand& command : flow.commands) {
        ++result.commands_run;
        const FlowCommandDef* def = commands_.find(command.name);
        // The context holds a reference to result.frames_run, so frames run by a command are in
        // the result even when that command then fails.
        FlowContext context(engine_, frontend_, flow, command, result.frames_run);
        // The parser checked the names against a table; this one may be another.
        FlowStep step = def && def->run
                            ? def->run(context)
                            : context.malformed("unknown command '" + command.name + "'");
        switch (step.kind) {
            case FlowStep::Kind::Continue:
                break;
            case FlowStep::Kind::Quit:
                // A quit leaves the exit code at kFlowPassed; lines after it are not run.
                result.quit = true;
                return result;
            case FlowStep::Kind::Failed:
                result.exit_code = kFlowFailed;
                result.message = std::move(step.message);
                return result;
            case FlowStep::Kind::Malformed:
                result.exit_code = kFlowMalformed;
                result.message = std::move(step.message);
                return result;
        }
    }
    return result;
}

}  // namespace vk
