/*
 * Turns the levels in the source data directory into test parameters and brings a race from its
 * start button to the autopilot. The level list is read from the same content object that the
 * tests get, so both always agree.
 */
#include "tests/race/level_sweep.h"

#include "app/demo_run.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "race/game_starter.h"
#include "scenes/content/load_content.h"
#include "state/run_state.h"

namespace vk::testing {

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

std::vector<LevelChoice> every_level() {
    std::vector<LevelChoice> all;
    for (int mode = 1; mode <= 3; ++mode)
        for (const auto& [number, level] : data_content().levels[mode])
            all.push_back({mode, number});
    return all;
}

std::string level_name(const ::testing::TestParamInfo<LevelChoice>& info) {
    // Indexed by mode. Modes start at 1, so the first slot is only filler.
    static const char* const kModes[] = {"", "normal", "ramp", "pro"};
    return std::string(kModes[info.param.mode]) + "_" + std::to_string(info.param.level);
}

::testing::AssertionResult start_with_autopilot(Engine& engine) {
    Button* start = find_bound_button(engine, "game_starter", "start_the_game", {});
    if (!start) return ::testing::AssertionFailure() << "no start button";
    if (!click_through_ui(engine, *start, nullptr))
        return ::testing::AssertionFailure() << "the start button did not take the click";
    // The limit of 600 frames turns a countdown that never ends into a failure instead of a hang.
    for (int guard = 0; !run_state().is_Race_Begin && guard < 600; ++guard)
        engine.run_frame();
    if (!run_state().is_Race_Begin) return ::testing::AssertionFailure() << "no GO";
    if (!start_autopilot(engine)) return ::testing::AssertionFailure() << "no autopilot";
    return ::testing::AssertionSuccess();
}

}  // namespace vk::testing
