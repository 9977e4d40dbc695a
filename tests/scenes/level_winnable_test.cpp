// Every level in data/ can be won: the level is built as the race builds it, the finish marker
// goes at its win position, the car at its start, and the autopilot drives the checkpoints and
// the finish through the car's buttons. It must reach the "win" trigger in time and never touch
// "lose". Car 1 drives every level; every other car drives at least one. A level's computer cars
// drive their loops all the while, and none of them may wreck or leave its loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/flow/car_commands.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_layers.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/custom_ai_car.h"
#include "scenes/ai_car_builder.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/load_content.h"

namespace vk {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeLimit = 75.0;  // game seconds; levels are meant to take 20 to 60

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

// Notes the zones the car drives into.
class ZoneWatch : public Script {
public:
    void on_trigger_enter(SceneNode& other) override {
        if (other.tag() == "win") won = true;
        if (other.tag() == "lose") lost = true;
    }
    bool won = false;
    bool lost = false;
};

struct Drive {
    int mode;
    int level;
    int car;
};

std::vector<Drive> drives() {
    const Content& content = data_content();
    std::vector<Drive> list;
    std::vector<Drive> levels;
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (const auto& [number, level] : content.levels[mode])
            levels.push_back({mode, number, 1});
    list = levels;
    // The other cars each take a different level, spread over the lists.
    size_t next = 1;
    for (const auto& [number, car] : content.cars) {
        if (number == 1 || levels.empty()) continue;
        Drive drive = levels[(next * 4) % levels.size()];
        drive.car = number;
        list.push_back(drive);
        ++next;
    }
    return list;
}

std::string drive_name(const ::testing::TestParamInfo<Drive>& info) {
    static const char* const kModes[] = {"", "normal", "ramp", "pro"};
    return std::string(kModes[info.param.mode]) + "_" + std::to_string(info.param.level) + "_car_" +
           std::to_string(info.param.car);
}

struct LevelWinnable : ::testing::TestWithParam<Drive> {
    LevelWinnable() {
        PhysicsLayers::reset();
        Log::clear();
    }
    ~LevelWinnable() override { PhysicsLayers::reset(); }
};

TEST_P(LevelWinnable, AutopilotReachesTheFinish) {
    const Drive drive = GetParam();
    const Content& content = data_content();
    const LevelData* level = content.level(drive.mode, drive.level);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(content.cars.contains(drive.car));
    ASSERT_TRUE(content.environments.contains(level->env_num));

    Engine engine({.fixed_step = true});
    SceneNode* root = engine.create_node("level");
    const LevelNodes nodes = build_level_geometry(*root, *level);
    ASSERT_NE(nodes.start, nullptr);
    ASSERT_NE(nodes.win_position, nullptr);
    const std::vector<SceneNode*> ai_cars =
        build_ai_cars(*root, *level, content.cars, {.wait_for_race_start = false});
    ASSERT_EQ(ai_cars.size(), level->ai_cars.size());

    SceneNode* finish = engine.create_node("finish_marker");
    finish->set_position(nodes.win_position->position());
    finish->set_rotation(nodes.win_position->rotation());
    build_finish_marker(*finish, content.environments.at(level->env_num));

    SceneNode* car_node = engine.create_node("player_car");
    car_node->set_tag("Player");
    car_node->set_position(nodes.start->position());
    car_node->set_rotation(nodes.start->rotation());
    build_car_model(*car_node, content.cars.at(drive.car));
    auto* watch = car_node->add_script<ZoneWatch>();
    auto* car = car_node->get_script<VehicleController>();
    car->switch_engine(true);
    ControlCanvas& canvas = build_control_canvas(*engine.create_node("control_canvas"));
    canvas.target = car;

    std::vector<glm::vec3> course = find_course(engine);
    // A track's centre line, or the checkpoints in the file's order; the finish last.
    ASSERT_EQ(course.size(),
              (level->course.empty() ? nodes.checkpoints.size() : level->course.size()) + 1);
    auto* autopilot = engine.create_node("autopilot")->add_script<Autopilot>();
    autopilot->drive(*car, canvas, course);

    double seconds = 0.0;
    double longest_flight = 0.0, flight = 0.0;
    while (seconds < kTimeLimit && !watch->won && !watch->lost) {
        engine.step_frame(kFrame);
        seconds += kFrame;
        flight = car->any_wheel_grounded() ? 0.0 : flight + kFrame;
        longest_flight = std::max(longest_flight, flight);
    }
    const glm::vec3 at = car_node->position();
    EXPECT_FALSE(watch->lost) << "fell into the lose zone at (" << at.x << ", " << at.y << ", "
                              << at.z << ") after " << seconds << " s, heading for point "
                              << autopilot->next_point() << " of " << course.size();
    EXPECT_TRUE(watch->won) << "no win after " << seconds << " s; car at (" << at.x << ", " << at.y
                            << ", " << at.z << "), heading for point " << autopilot->next_point()
                            << " of " << course.size();
    EXPECT_EQ(autopilot->resets(), 0) << "the car ended up on its roof";
    EXPECT_GE(autopilot->next_point(), course.size() - 1) << "a part of the course was missed";
    EXPECT_GT(longest_flight, 0.8) << "every level has a jump";
    for (size_t i = 0; i < ai_cars.size(); ++i) {
        const glm::vec3 ai_at = ai_cars[i]->position();
        EXPECT_GT(ai_at.y, -1.0f) << "computer car " << i << " fell off its yard";
        EXPECT_GT(ai_cars[i]->up().y, 0.5f) << "computer car " << i << " is on its side";
        if (const auto* shuttle = ai_cars[i]->get_script<Custom_AI_Car>()) {
            // A shuttle is slow: half its loop in a race is its pace.
            const size_t passed = shuttle->laps() * shuttle->points.size() + shuttle->index;
            EXPECT_GE(passed, shuttle->points.size() / 2) << "shuttle " << i << " stood";
            continue;
        }
        const auto* driver = ai_cars[i]->get_script<AI_Car_Driver>();
        ASSERT_NE(driver, nullptr);
        EXPECT_TRUE(driver->driving());
        EXPECT_GE(driver->laps(), 1) << "computer car " << i << " never came round its loop";
    }
    std::printf("  %s level %d, car %d: won in %.1f s of game time, longest jump %.1f s\n",
                drive.mode == 1   ? "normal"
                : drive.mode == 2 ? "ramp"
                                  : "pro",
                drive.level, drive.car, seconds, longest_flight);
}

INSTANTIATE_TEST_SUITE_P(Data, LevelWinnable, ::testing::ValuesIn(drives()), drive_name);

}  // namespace
}  // namespace vk
