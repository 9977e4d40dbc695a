// Fuzzes the flow parser: any bytes read as a flow give a flow or a clear error, never a crash,
// and a parsed flow holds only lines the table accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/flow.h"
#include "app/flow/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const vk::FlowCommandTable commands = vk::FlowCommandTable::standard();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::FlowParseResult result = vk::parse_flow(text, "fuzz.flow", commands);
    if (result.flow) {
        for (const vk::FlowCommand& command : result.flow->commands) {
            const vk::FlowCommandDef* def = commands.find(command.name);
            if (!def || command.args.size() < def->min_args ||
                command.args.size() > def->max_args || command.line < 1)
                std::abort();
        }
    } else {
        if (result.error.message().empty()) std::abort();
    }
    return 0;
}
