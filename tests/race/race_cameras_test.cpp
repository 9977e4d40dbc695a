// The race's camera dressing: the shake a camera hands its view to for 0.8 seconds, the shake's
// own motion, the race events that shake the chase view, and the minimap over the player.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/render_settings.h"
#include "race/car_status.h"
#include "race/minimap_cam_script.h"
#include "race/shake_camera.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float size_of(const ShakeOffset& shake) {
    return glm::length(shake.position) + glm::length(shake.euler_degrees);
}

struct ShakeTest : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    SceneNode* own = nullptr;
    SceneNode* shaking = nullptr;
    Camera* own_camera = nullptr;
    CameraShake* shake = nullptr;
    shake_Camera* shaker = nullptr;

    void SetUp() override {
        own = engine.create_node("camera");
        own->set_position({3, 4, 5});
        own->set_euler_angles({10, 20, 0});
        own_camera = own->add_script<Camera>();
        shaker = own->add_script<shake_Camera>();
        shaking = engine.create_node("shaking_cam");
        shaking->add_script<Camera>();
        shake = shaking->add_script<CameraShake>();
        shaking->set_active(false);
        shaker->shakingCam = shaking;
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.step_frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
};

TEST_F(ShakeTest, AShakeHandsTheViewOverForPointEightSecondsThenTakesItBack) {
    send_message(own, "shakeCam");
    EXPECT_TRUE(shaking->active_self());
    EXPECT_FALSE(own_camera->enabled());
    seconds(0.1);
    EXPECT_TRUE(shake->shaking());
    EXPECT_GT(size_of(shake->offset()), 0.0f);
    shaking->set_position({50, 50, 50});  // the effect moved it about
    seconds(0.75);
    EXPECT_TRUE(own_camera->enabled());
    EXPECT_FALSE(shaking->active_self());
    EXPECT_EQ(shaking->position(), own->position());
    EXPECT_LT(glm::length(glm::vec3(shaking->euler_angles() - own->euler_angles())), 1e-3f);
}

TEST_F(ShakeTest, ASecondShakeDuringOneEndsWhenTheFirstTimerDoes) {
    shaker->shakeCam();
    seconds(0.4);
    shaker->shakeCam();
    seconds(0.45);  // past the first timer, not the second
    EXPECT_TRUE(own_camera->enabled());
    EXPECT_FALSE(shaking->active_self());
    seconds(0.5);  // the second timer ends too, harmlessly
    EXPECT_TRUE(own_camera->enabled());
    EXPECT_FALSE(shaking->active_self());
}

TEST_F(ShakeTest, TheShakeIsStrongAtFirstFadesOutAndDiffersEachTime) {
    shaking->set_active(true);
    shake->start();
    const double start = engine.time().game_time;
    float early = 0.0f, late = 0.0f;
    for (double t = 0.0; t < 0.8; t += 0.01) {
        const float size = size_of(shake->offset_at(start + t));
        if (t < 0.2) early = std::max(early, size);
        if (t > 0.6) late = std::max(late, size);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early * 0.2f);
    EXPECT_EQ(size_of(shake->offset_at(start + 0.81)), 0.0f);  // still after its length
    EXPECT_EQ(size_of(shake->offset_at(start - 0.1)), 0.0f);

    const ShakeOffset first = shake->offset_at(start + 0.05);
    shake->start();  // a new shake wobbles its own way
    const ShakeOffset second = shake->offset_at(engine.time().game_time + 0.05);
    EXPECT_GT(glm::length(first.position - second.position), 1e-3f);
    shake->stop();
    EXPECT_EQ(size_of(CameraShake::current(engine)), 0.0f);
}

// --- in the race ---

struct RaceCameras : RaceFixture {
    CameraShake* race_shake() {
        SceneNode* view = engine.find_by_name("race_camera");
        SceneNode* shaking = view ? view->find_child("shaking_cam") : nullptr;
        return shaking ? shaking->get_script<CameraShake>() : nullptr;
    }
    SceneNode* sound() { return engine.find_with_tag("interactive_sound"); }
    // A computer car whose health has just run out, as it is while its explosion is announced.
    void wreck_at(glm::vec3 at) {
        SceneNode* wreck = engine.create_node("ai_car");
        wreck->set_tag("AI_Car");
        wreck->set_position(at);
        auto* status = wreck->add_script<CarStatus>();
        status->Is_AiCar = true;
        status->Ai_CarHealth = 0;
        send_message(sound(), "play_explode");
        wreck->destroy();
    }
};

TEST_F(RaceCameras, HardLandingsAndExplosionsNearThePlayerShakeTheChaseView) {
    load_race(1);
    start_race();
    ASSERT_NE(race_shake(), nullptr);
    EXPECT_FALSE(race_shake()->node().active_self());
    EXPECT_EQ(size_of(CameraShake::current(engine)), 0.0f);

    send_message(sound(), "play_landing");  // a flight that scored air time came down
    frames(3);
    EXPECT_TRUE(race_shake()->shaking());
    EXPECT_GT(size_of(CameraShake::current(engine)), 0.0f);
    wait_game(1.0);
    EXPECT_FALSE(race_shake()->node().active_self());

    const glm::vec3 player = player_car()->node().position();
    wreck_at(player + glm::vec3(200, 0, 0));  // far across the map: not felt
    frames(3);
    EXPECT_FALSE(race_shake()->node().active_self());
    wreck_at(player + glm::vec3(15, 0, 10));
    frames(3);
    EXPECT_TRUE(race_shake()->shaking());
}

TEST_F(RaceCameras, TheMinimapHangsAboveThePlayerTurnsWithItAndIsNeverFogged) {
    // The window's render pass, with a record of the fog each camera draws with.
    std::vector<std::pair<std::string, bool>> drawn;
    engine.set_render_hook([&] {
        render_cameras(engine, [&](Camera& camera) {
            drawn.emplace_back(camera.node().name(), RenderSettings::current().fog);
        });
    });
    load_race(1);
    start_race();
    frames(2);
    SceneNode* map = engine.find_by_name("minimap_camera");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RenderSettings::current().fog);  // the environment's fog
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), std::make_pair(std::string("minimap_camera"), false));

    SceneNode* car = &player_car()->node();
    for (const float heading : {0.0f, 90.0f, -135.0f}) {
        car->set_euler_angles({0.0f, heading, 0.0f});
        frames(1);
        const glm::vec3 above = map->position() - car->position();
        EXPECT_NEAR(above.x, 0.0f, 1e-3f);
        EXPECT_NEAR(above.y, Minimap_Cam_Script::kHeight, 1e-3f);
        EXPECT_NEAR(above.z, 0.0f, 1e-3f);
        EXPECT_NEAR(map->forward().y, -1.0f, 1e-4f) << "looks straight down";
        // The map's top is the way the car heads.
        EXPECT_GT(glm::dot(map->up(), car->forward()), 0.999f) << heading;
    }
    EXPECT_TRUE(RenderSettings::current().fog);  // the main view keeps its fog

    // A car on its nose has no heading to give: the map keeps the last one.
    const glm::vec3 up_before = map->up();
    car->set_euler_angles({-90.0f, 30.0f, 0.0f});
    frames(1);
    EXPECT_GT(glm::dot(map->up(), up_before), 0.999f);
}

TEST_F(RaceCameras, WithoutAWindowTheMinimapStaysPut) {
    load_race(1);
    start_race();
    SceneNode* map = engine.find_by_name("minimap_camera");
    ASSERT_NE(map, nullptr);
    const glm::vec3 at = map->position();
    player_car()->node().set_position({5, 1, 40});
    frames(2);
    EXPECT_EQ(map->position(), at);
}

}  // namespace
}  // namespace vk
