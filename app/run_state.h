// The game's run-wide fields back to how a fresh run starts them: for a second race in the same
// process (the content drive, the tests).
#pragma once

namespace vk {

void reset_run_state();

}  // namespace vk
