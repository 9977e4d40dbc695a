// A race scene built from a small hand-made level and car, in a fixed-step engine with an
// in-memory store: what the race tests play.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/pugixml_reader.h"
#include "race/game_starter.h"
#include "race_ui/in_game_gui.h"
#include "scenes/race_content.h"

namespace vk {

// Two levels of a straight road with a checkpoint at z = 30, a lose zone under it all and the
// finish at z = 120; in every list.
RaceContent small_race_content();


struct RaceFixture : ::testing::Test {
    RaceFixture();
    ~RaceFixture() override;

    // Loads the race scene for `level` of `mode`, its first frame run.
    void load_race(int level, int mode = 1);
    void frames(int count);
    void wait_game(double seconds);  // frames until this much game time has passed
    void wait_real(double seconds);
    // Presses start and runs through the flag and the countdown until the car may drive.
    void start_race();

    game_starter* starter();
    InGameGUI* gui();
    VehicleController* player_car();
    bool shown(const char* node_name);  // a node of that name is active in the hierarchy

    MemoryPrefStore prefs;
    PugiXmlReader language_files{VK_SOURCE_DATA_DIR};  // the shipped language tables
    Engine engine{{.fixed_step = true, .seed = 7}};
    RaceContent content = small_race_content();
};

}  // namespace vk
