// The flow commands that press keys and pad buttons as a player would: `key NAME` and `pad NAME`
// hold one down for one frame through InputService, and `expect-focus NAME` checks which button
// of the top-most panel the keys would press.
#pragma once

namespace vk {

class FlowCommandTable;

void add_key_commands(FlowCommandTable& table);

}  // namespace vk
