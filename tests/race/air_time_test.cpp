// Air time and the air stunt on a real car over the race's straight: the panel opening, the score
// climbing by the flight's own time (not the frame rate's nor the game's age), the landing bonus,
// no air time on a ramp or for a computer car, and the stunt's two phases with their lengths.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/messages.h"
#include "engine/physics/rigid_body.h"
#include "race/air_stunt.h"
#include "race/car_status.h"
#include "race/ramp_sensors.h"
#include "state/run_state.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct AirTimeTest : RaceFixture {
    SceneNode* car() { return engine.find_with_tag("car"); }
    CarStatus* status() { return car()->get_script<CarStatus>(); }

    // Puts the car `height` above the road, level, going forward at `kmh`.
    void launch(float height, float kmh, glm::vec3 euler = {0, 0, 0}) {
        car()->set_position({0, height, 20});
        car()->set_euler_angles(euler);
        car()->get_script<RigidBody>()->set_velocity({0, 0, kmh / 3.6f});
    }

    // Ages the app by `seconds` of game time before the race scene opens.
    void age_app(double seconds) { engine.step_frame(seconds); }
};

TEST_F(AirTimeTest, LevelFastFlightOpensThePanelAndLandingClosesIt) {
    load_race(1);
    start_race();
    wait_game(3.0);
    launch(6.0f, 56.0f);  // fast enough for air time, too slow for the stunt
    frames(2);
    EXPECT_TRUE(shown("AirTime_Panel"));
    EXPECT_GE(gui()->airTimePoints, 100);
    EXPECT_LT(gui()->airTimePoints, 250 + 170 * 2);
    EXPECT_TRUE(status()->_once);

    for (int guard = 0; guard < 240 && shown("AirTime_Panel"); ++guard)
        frames(1);
    EXPECT_FALSE(shown("AirTime_Panel"));
    EXPECT_TRUE(status()->check);
    EXPECT_FALSE(status()->_once);
    EXPECT_EQ(gui()->airTimePoints, 0);
}

struct FlightCase {
    double fps;
    double uptime;  // seconds the game has run before the race
};

void PrintTo(const FlightCase& c, std::ostream* out) {
    *out << c.fps << " fps after " << c.uptime << " s";
}

struct AirTimeFairness : AirTimeTest, ::testing::WithParamInterface<FlightCase> {};

// A bonus for each quarter second of level flight: 3.1 s of it pay twelve, whatever the frame
// rate and however long the game has been running.
TEST_P(AirTimeFairness, TheSameFlightPaysTheSameBonuses) {
    const FlightCase c = GetParam();
    age_app(c.uptime);
    load_race(1);
    start_race();
    launch(9.0f, 56.0f);  // below the stunt's speed, which would hold the count
    car()->get_script<RigidBody>()->set_use_gravity(false);
    const double frame = 1.0 / c.fps;
    for (int guard = 0; guard < 100 && !status()->_once; ++guard)
        engine.step_frame(frame);
    ASSERT_TRUE(status()->_once);
    const double opened_at = engine.time().game_time;
    int points = gui()->airTimePoints, bonuses = 0;
    while (engine.time().game_time < opened_at + 3.1 - 1e-9) {
        engine.step_frame(frame);
        if (gui()->airTimePoints > points) ++bonuses;
        points = gui()->airTimePoints;
    }
    ASSERT_GT(player_car()->speed(), CarStatus::kAirTimeSpeed) << "still a flight at its end";
    EXPECT_EQ(bonuses, 12);
    EXPECT_EQ(gui()->AirTime_StatusText->text, "INSANE AIR TIME");

    // Landing with that many points: the bonus shows and the air-time panel goes, in one frame.
    car()->get_script<RigidBody>()->set_use_gravity(true);
    for (int guard = 0; guard < 600 && !shown("XP_Panel"); ++guard)
        engine.step_frame(frame);
    EXPECT_TRUE(shown("XP_Panel"));
    EXPECT_FALSE(shown("AirTime_Panel"));
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndUptimes, AirTimeFairness,
                         ::testing::Values(FlightCase{30, 10}, FlightCase{60, 10},
                                           FlightCase{144, 10}, FlightCase{30, 900},
                                           FlightCase{60, 900}, FlightCase{144, 900}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.fps)) + "fps_" +
                                    std::to_string(static_cast<int>(info.param.uptime)) + "s";
                         });

TEST_F(AirTimeTest, NoAirTimeOverARampOrForAComputerCar) {
    load_race(1);
    start_race();
    wait_game(3.0);
    status()->checkRampCollider->get_script<checkRamp>()->on_trigger_enter(
        *engine.create_node("ramp_zone"));
    SceneNode* ramp = engine.create_node("ramp");
    ramp->set_tag("ramp");
    status()->checkRampCollider->get_script<checkRamp>()->on_trigger_enter(*ramp);
    car()->get_script<RigidBody>()->set_use_gravity(false);
    launch(6.0f, 90.0f);
    car()->get_script<RigidBody>()->set_use_gravity(false);
    frames(20);
    EXPECT_FALSE(shown("AirTime_Panel"));

    status()->checkRampCollider->get_script<checkRamp>()->onRamp = false;
    status()->Is_AiCar = true;
    frames(20);
    EXPECT_FALSE(shown("AirTime_Panel"));
}

// A second car carrying the same scripts, as a ghost would: it flies and lands on its own score,
// and the HUD shows only the player's flight, before and while the player flies.
TEST_F(AirTimeTest, OnlyThePlayersFlightShowsOnTheHud) {
    load_race(1);
    start_race();
    wait_game(3.0);
    // Beside the player's car on the road, where it settles before it flies.
    SceneNode* ghost = engine.spawn(starter()->players[starter()->playerCarNum],
                                    car()->position() + glm::vec3(4.5f, 0, 0), car()->rotation());
    ASSERT_NE(ghost, nullptr);
    wait_game(1.0);
    auto* ghost_status = ghost->get_script<CarStatus>();
    ASSERT_FALSE(ghost_status->Is_AiCar);
    auto fly_ghost = [&](float height) {
        ghost->set_position({4.5f, height, 20});
        ghost->set_euler_angles({0, 0, 0});
        ghost->get_script<RigidBody>()->set_velocity({0, 0, 56.0f / 3.6f});
    };
    auto land_ghost = [&] {
        for (int guard = 0; guard < 240 && !ghost_status->check; ++guard)
            frames(1);
    };

    fly_ghost(6.0f);
    frames(2);
    EXPECT_TRUE(ghost_status->_once) << "the ghost flies, by its own count";
    EXPECT_GE(ghost_status->airTimePoints, 100);
    EXPECT_FALSE(shown("AirTime_Panel"));
    EXPECT_EQ(gui()->airTimePoints, 0);
    land_ghost();
    EXPECT_TRUE(ghost_status->check);
    EXPECT_EQ(ghost_status->airTimePoints, 0);
    EXPECT_FALSE(shown("AirTime_Panel"));
    EXPECT_FALSE(shown("XP_Panel"));

    // The player flies on; the ghost takes off and lands meanwhile: the panel stays the player's.
    launch(9.0f, 56.0f);
    car()->get_script<RigidBody>()->set_use_gravity(false);
    frames(2);
    ASSERT_TRUE(shown("AirTime_Panel"));
    fly_ghost(4.0f);
    frames(2);
    ASSERT_TRUE(ghost_status->_once);
    land_ghost();
    EXPECT_TRUE(ghost_status->check);
    EXPECT_TRUE(shown("AirTime_Panel"));
    EXPECT_EQ(gui()->airTimePoints, status()->airTimePoints);
    EXPECT_GE(gui()->airTimePoints, 100);

    // The ghost out of the race offers the player no revive and takes no car away.
    send_message(ghost, "End_Game_Fail");
    frames(1);
    EXPECT_FALSE(shown("get_A_Life"));
    EXPECT_EQ(car(), starter()->Player_Car.get());
}

struct StuntCase {
    const char* name;
    glm::vec3 start;
    float first_target_z;  // the first phase's roll target
};

TEST_F(AirTimeTest, StuntLevelsTheCarThenRollsItAndEveryLaterStuntPlaysToo) {
    const StuntCase cases[] = {{"nose up", {350, 0, 0}, 0}, {"nose down", {12, 0, 0}, 360}};
    for (const StuntCase& c : cases) {
        run_state().reset();
        load_race(1);
        start_race();
        wait_game(1.0);
        auto* stunt = car()->get_script<CarRotationOnAir>();
        for (int flight = 1; flight <= 2; ++flight) {
            launch(8.0f, 100.0f, c.start);
            car()->get_script<RigidBody>()->set_use_gravity(false);
            int first = 0, second = 0;
            for (int guard = 0; guard < 300 && !(stunt->isOnGroundState && second > 0); ++guard) {
                frames(1);
                if (!stunt->isSetRotationY)
                    ++first;
                else
                    ++second;
            }
            ASSERT_TRUE(stunt->isOnGroundState) << c.name;
            // 0.2 s and 1 s at 60 frames a second, give or take the frame each starts in.
            EXPECT_NEAR(first, 12, 2) << c.name << " flight " << flight;
            EXPECT_NEAR(second, 60, 2) << c.name << " flight " << flight;
            EXPECT_EQ(stunt->currentEulerAngles, stunt->targetEulerAngles) << c.name;
            EXPECT_FLOAT_EQ(stunt->targetEulerAngles.z, -360.0f) << c.name;
            EXPECT_FALSE(car()->get_script<VehicleController>()->enabled()) << c.name;
            // Back on the road the car is driven again.
            car()->get_script<RigidBody>()->set_use_gravity(true);
            for (int guard = 0; guard < 300 && !car()->get_script<VehicleController>()->enabled();
                 ++guard)
                frames(1);
            EXPECT_TRUE(car()->get_script<VehicleController>()->enabled()) << c.name;
            wait_game(0.5);
        }
    }
}

TEST(StuntAngles, InterpolationLandsExactlyOnItsTarget) {
    const glm::vec3 from{350.0f, 12.5f, -1.0f}, to{360.0f, 12.5f, 0.1f};
    EXPECT_EQ(lerp_angles(from, to, 1.0f), to);
    EXPECT_EQ(lerp_angles(from, to, 1.5f), to);
    EXPECT_EQ(lerp_angles(from, to, 0.0f), from);
    EXPECT_NE(lerp_angles(from, to, 0.99999994f), to);
}

}  // namespace
}  // namespace vk
