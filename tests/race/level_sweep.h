// What the suites that race every level in data/ share: the content, one test case per level
// named "normal_4", and the start of a race handed to the autopilot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/content/content_data.h"

namespace vk {

class Engine;

namespace testing {

// data/ as the game loads it, read once.
const Content& data_content();

struct LevelChoice {
    int mode;
    int level;
};

// Every level of every list in data/.
std::vector<LevelChoice> every_level();
std::string level_name(const ::testing::TestParamInfo<LevelChoice>& info);

// Presses the start button, waits out the countdown and lets the autopilot take the car.
::testing::AssertionResult start_with_autopilot(Engine& engine);

}  // namespace testing
}  // namespace vk
