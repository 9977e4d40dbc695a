// SDL and ALSA write their own diagnostics straight to the terminal. These go to our debug log
// instead (shown with --verbose), so a player's terminal only shows the game's own lines.
#pragma once

namespace vk {

// Safe to call more than once; call before SDL opens its first subsystem.
void route_system_chatter_to_log();

}  // namespace vk
