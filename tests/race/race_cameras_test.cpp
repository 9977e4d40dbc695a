// The race's cameras: the chase camera behind the player's car, the shake a camera hands its view
// to for 0.8 seconds, the shake's own motion, the race events that shake the chase view, and the
// minimap over the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/window/scene_view.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/render_settings.h"
#include "race/car_status.h"
#include "race/chase_camera.h"
#include "race/minimap_cam_script.h"
#include "race/shake_camera.h"
#include "tests/race/chase_camera_view.h"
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

// The window's render pass, with a record of the cameras drawn in the last frame.
struct ChaseCameraInRace : RaceCameras {
    std::vector<std::string> drawn;
    SceneView main_view;
    static constexpr glm::ivec2 kWindow{1280, 720};

    void SetUp() override {
        engine.set_render_hook([&] {
            drawn.clear();
            render_cameras(engine, [&](Camera& camera) {
                drawn.push_back(camera.node().name());
                if (camera.viewport == glm::vec4(0, 0, 1, 1))
                    main_view = camera_view(camera, kWindow);
            });
        });
        load_race(1);
        start_race();
        frames(2);
    }
    ChaseCamera* chase() {
        SceneNode* node = engine.find_by_name("chase_camera");
        return node ? node->get_script<ChaseCamera>() : nullptr;
    }
    static void expect_same_view(const SceneView& drawn, const SceneView& expected) {
        EXPECT_LT(glm::length(drawn.eye - expected.eye), 1e-4f);
        EXPECT_GT(glm::dot(drawn.forward, expected.forward), 0.99999f);
        const glm::mat4 a = view_projection(drawn), b = view_projection(expected);
        for (int column = 0; column < 4; ++column)
            EXPECT_LT(glm::length(a[column] - b[column]), 1e-3f) << "column " << column;
        EXPECT_EQ(drawn.culling_mask, expected.culling_mask);
        EXPECT_EQ(drawn.viewport, expected.viewport);
    }
};

TEST_F(ChaseCameraInRace, ItDrawsTheRaceUnderTheMinimapFromTheRigsViewShakeAndAll) {
    ASSERT_NE(chase(), nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"chase_camera", "minimap_camera"}));
    expect_same_view(main_view, chase_camera_view(chase()->rig(), kWindow));
    EXPECT_EQ(main_view.culling_mask & layer_bit(layers::Minimap), 0u);

    // Behind and above the car, looking at it.
    const glm::vec3 car = player_car()->node().position();
    const glm::vec3 to_car = car - main_view.eye;
    EXPECT_GT(glm::dot(to_car, player_car()->node().forward()), 5.0f);
    EXPECT_GT(main_view.eye.y, car.y + 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(to_car), main_view.forward), 0.9f);

    send_message(sound(), "play_landing");
    frames(3);
    const ShakeOffset shake = CameraShake::current(engine);
    ASSERT_GT(size_of(shake), 0.0f);
    expect_same_view(main_view, chase_camera_view(chase()->rig(), kWindow, shake));
    EXPECT_GT(glm::length(main_view.eye - chase()->rig().eye()), 1e-3f);
}

TEST_F(ChaseCameraInRace, ACarPutElsewhereIsChasedInTheSameFrame) {
    VehicleController* car = player_car();
    ASSERT_NE(car, nullptr);
    car->node().set_position(car->node().position() + glm::vec3(0, 0, 200));
    frames(1);
    const glm::vec3 at = car->node().position();
    EXPECT_LT(glm::length(main_view.eye - at), 12.0f);
    EXPECT_LT(glm::length(chase()->rig().target() - at), ChaseRig::kLookAheadAtPace + 2.0f);
}

TEST_F(ChaseCameraInRace, WithoutThePlayersCarItLooksOnAndACutsceneCameraSwitchesItOff) {
    SceneNode& car = player_car()->node();
    car.set_active(false);  // as while a fall's offer shows
    frames(2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"chase_camera", "minimap_camera"}));
    EXPECT_LT(glm::length(main_view.eye - ChaseRig().eye()), 1e-4f);  // the rig's resting eye

    // A cutscene's camera takes the screen: the chase camera is off, not just left undrawn.
    Camera* cutscene = engine.create_node("cutscene_like")->add_script<Camera>();
    frames(2);
    EXPECT_EQ(Camera::all_active(engine).size(), 2u);  // the cutscene's and the minimap
    EXPECT_EQ(drawn.front(), "cutscene_like");
    cutscene->node().set_active(false);
    car.set_active(true);
    frames(2);
    EXPECT_EQ(drawn.front(), "chase_camera");
    EXPECT_LT(glm::length(main_view.eye - car.position()), 12.0f);
}

TEST_F(ChaseCameraInRace, UnderAnotherFullScreenCameraItDoesNotDraw) {
    Camera* other = engine.create_node("cutscene_like")->add_script<Camera>();
    frames(2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"cutscene_like", "minimap_camera"}));
    EXPECT_TRUE(chase()->node().get_script<Camera>()->enabled());  // only held back for the draw
    other->set_enabled(false);
    frames(1);
    EXPECT_EQ(drawn.front(), "chase_camera");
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
