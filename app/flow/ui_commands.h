// The flow commands that go through the UI: `press` clicks a bound button as a player would,
// `click X Y` clicks a window point through the front-end's own pointer path, `hold-key` and
// `release-key` send a key down or up through its own key path, `expect-text` /
// `expect-no-text` read what the active texts show.
#pragma once

namespace vk {

class FlowCommandTable;

void add_ui_commands(FlowCommandTable& table);

}  // namespace vk
