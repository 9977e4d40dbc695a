// Key plans a newcomer might play in the real race, through the keys as the window hands them in:
// Up held all the way from GO, and at every bend one tap of Left or Right (the way the bend goes)
// of a given length at a given moment around it, or no tap at all. Most plans must reach the
// finish; a careless tap may cost time, not the race. The table of what finished is printed for
// each level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/flow/car_commands.h"
#include "engine/input/input_service.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeLimit = 90.0;  // game seconds: a slow finish still counts

// Tap lengths in seconds, and where the tap starts: metres before (positive) or past (negative)
// the point the road starts to turn, seen along the road coming in.
constexpr double kTapSeconds[] = {0.1, 0.2, 0.35, 0.5, 0.8};
constexpr float kTapAhead[] = {30.0f, 15.0f, 0.0f, -12.0f};

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

// Where the road turns, as a driver sees it coming: the point it starts to turn, the way the
// road came in, and which way it turns (+1 right, -1 left).
struct Bend {
    glm::vec2 entry;
    glm::vec2 coming_in;
    int side;
};

std::vector<Bend> bends_of(const std::vector<glm::vec3>& course) {
    std::vector<glm::vec2> points;
    for (const glm::vec3& p : course)
        if (points.empty() || glm::length(flat(p) - points.back()) > 0.5f)
            points.push_back(flat(p));
    std::vector<Bend> bends;
    float turned = 0.0f;  // degrees over the bend being gathered, right positive
    Bend current{};
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec2 in = glm::normalize(points[i] - points[i - 1]);
        const glm::vec2 out = glm::normalize(points[i + 1] - points[i]);
        // +X is right of +Z: turning from +Z towards +X is a right turn.
        const float turn = glm::degrees(std::atan2(in.y * out.x - in.x * out.y, glm::dot(in, out)));
        if (std::abs(turn) > 1.5f) {
            if (turned == 0.0f) current = {points[i], in, 0};
            turned += turn;
            continue;
        }
        if (std::abs(turned) >= 8.0f)
            bends.push_back({current.entry, current.coming_in, turned > 0 ? 1 : -1});
        turned = 0.0f;
    }
    if (std::abs(turned) >= 8.0f)
        bends.push_back({current.entry, current.coming_in, turned > 0 ? 1 : -1});
    return bends;
}

struct Plan {
    double tap_seconds = 0.0;  // 0: Up only
    float ahead = 0.0f;
};

struct Outcome {
    bool won = false;
    bool fell = false;  // the race was lost; neither: out of time (stuck, or on its roof)
    double seconds = 0.0;
};

// The normal and ramp lists' first levels are a newcomer's first races: two plans in three finish
// at least. Elsewhere most of them do; pro 4 is narrow and fast, and about half do there.
struct GridLevel {
    int mode;
    int level;
    int at_least;  // of the 21 plans, how many must finish
};

std::string grid_name(const ::testing::TestParamInfo<GridLevel>& info) {
    static const char* const kModes[] = {"", "normal", "ramp", "pro"};
    return std::string(kModes[info.param.mode]) + "_" + std::to_string(info.param.level);
}

struct SteeringGrid : RaceFixture, ::testing::WithParamInterface<GridLevel> {
    SteeringGrid() { content = race_content_from(data_content()); }

    // One race from the start button to its end (or the time limit), the plan on the keys.
    Outcome play(const Plan& plan) {
        const GridLevel grid = GetParam();
        run_state().reset();
        Log::clear();
        input_service().release_all();
        load_race(grid.level, grid.mode);
        start_race();
        if (!run_state().is_Race_Begin) return {};
        VehicleController* car = player_car();
        if (!car) return {};
        std::vector<glm::vec3> course = find_course(engine);
        course.insert(course.begin(), car->node().position());
        const std::vector<Bend> bends = bends_of(course);

        InputService& input = input_service();
        input.key_down(Key::Up);
        size_t next_bend = 0;
        Key tapping = Key::Count;
        double tap_ends = 0.0;
        double seconds = 0.0;
        while (seconds < kTimeLimit && !gui()->is_game_ended) {
            if (tapping != Key::Count && seconds >= tap_ends) {
                input.key_up(tapping);
                tapping = Key::Count;
            }
            car = player_car();
            if (car && plan.tap_seconds > 0.0 && tapping == Key::Count &&
                next_bend < bends.size()) {
                const Bend& bend = bends[next_bend];
                const float to_go =
                    glm::dot(bend.entry - flat(car->node().position()), bend.coming_in);
                if (to_go <= plan.ahead) {
                    tapping = bend.side > 0 ? Key::Right : Key::Left;
                    input.key_down(tapping);
                    tap_ends = seconds + plan.tap_seconds;
                    ++next_bend;
                }
            }
            frames(1);
            seconds += kFrame;
        }
        input.release_all();
        const bool won = gui()->is_game_ended && gui()->game_status;
        return {won, gui()->is_game_ended && !won, seconds};
    }
};

TEST_P(SteeringGrid, MostKeyPlansFinish) {
    const GridLevel grid = GetParam();
    ASSERT_NE(data_content().level(grid.mode, grid.level), nullptr);
    const std::string_view key = grid.mode == 1   ? keys::levels_unlocked
                                 : grid.mode == 2 ? keys::levels_rampmode_unlocked
                                                  : keys::levels_promode_unlocked;

    int finished = 0, plans = 0;
    prefs.set_int(key, grid.level);
    const Outcome up_only = play({});
    finished += up_only.won;
    ++plans;
    std::printf("  %s: Up only %s\n", grid_name({grid, 0}).c_str(),
                up_only.won    ? "finished"
                : up_only.fell ? "fell"
                               : "out of time");
    std::printf("  tap s \\ start m");
    for (float ahead : kTapAhead)
        std::printf(" %6.0f", ahead);
    std::printf("\n");
    for (double tap : kTapSeconds) {
        std::printf("  %5.2f          ", tap);
        for (float ahead : kTapAhead) {
            prefs.set_int(key, grid.level);
            const Outcome outcome = play({tap, ahead});
            finished += outcome.won;
            ++plans;
            if (outcome.won)
                std::printf(" %5.1fs", outcome.seconds);
            else
                std::printf(outcome.fell ? "   fell" : "   time");
        }
        std::printf("\n");
    }
    std::printf("  %d of %d plans finished\n", finished, plans);
    EXPECT_GE(finished, grid.at_least) << "of " << plans << " key plans";
}

INSTANTIATE_TEST_SUITE_P(Data, SteeringGrid,
                         ::testing::Values(GridLevel{1, 1, 14}, GridLevel{2, 1, 14},
                                           GridLevel{3, 1, 11}, GridLevel{1, 4, 11},
                                           GridLevel{3, 4, 9}),
                         grid_name);

}  // namespace
}  // namespace vk
