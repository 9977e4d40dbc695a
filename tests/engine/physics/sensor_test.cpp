// A trigger riding on a body is a sensor: it notices the scenery it touches and the zones it
// passes through, which an ordinary trigger (scenery itself) never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"

namespace vk {
namespace {

class contact_log : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("contact_log");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void on_trigger_enter(SceneNode& other) override { seen.push_back("enter " + other.name()); }
    void on_trigger_exit(SceneNode& other) override { seen.push_back("exit " + other.name()); }
    std::vector<std::string> seen;
};

TEST(PhysicsSensor, ABodysTriggerSeesTheGroundAndTheZonesButNotItsOwnBody) {
    Engine engine{{.fixed_step = true}};
    SceneNode* ground = engine.create_node("ground");
    ground->set_layer(layers::Ground);
    ground->set_position({0, -0.5f, 0});
    ground->add_script<Collider>()->size = {20, 1, 200};
    SceneNode* zone = engine.create_node("zone");
    zone->set_layer(layers::Trigger);
    zone->set_position({0, 1, 30});
    auto* zone_box = zone->add_script<Collider>();
    zone_box->size = {20, 2, 4};
    zone_box->is_trigger = true;
    auto* zone_log = zone->add_script<contact_log>();

    SceneNode* sled = engine.create_node("sled");
    sled->set_position({0, 0.5f, 0});
    sled->add_script<Collider>()->size = {1, 1, 1};
    auto* body = sled->add_script<RigidBody>();
    body->mass = 10;
    SceneNode* sensor = sled->create_child("sensor");
    sensor->set_local_position({0, -0.5f, 0});
    auto* sensor_box = sensor->add_script<Collider>();
    sensor_box->size = {0.8f, 0.4f, 0.8f};
    sensor_box->is_trigger = true;
    auto* sensor_log = sensor->add_script<contact_log>();

    for (int i = 0; i < 10; ++i)
        engine.run_frame();
    ASSERT_EQ(sensor_log->seen, std::vector<std::string>{"enter ground"});

    body->set_velocity({0, 0, 30});  // slides past the zone before friction stops it
    for (int i = 0; i < 240 && sled->position().z < 40; ++i)
        engine.run_frame();
    EXPECT_NE(std::find(sensor_log->seen.begin(), sensor_log->seen.end(), "enter zone"),
              sensor_log->seen.end());
    EXPECT_NE(std::find(sensor_log->seen.begin(), sensor_log->seen.end(), "exit zone"),
              sensor_log->seen.end());
    // The zone hears the sensor (and the sled's own box) come and go.
    EXPECT_NE(std::find(zone_log->seen.begin(), zone_log->seen.end(), "enter sensor"),
              zone_log->seen.end());
    for (const std::string& line : sensor_log->seen)
        EXPECT_NE(line, "enter sled");
}

// Where the sensor is, and whether it overlaps the thing at the origin there. The sensor is a
// 1 m cube; each position is a centimetre either side of touching a face, or well in or out. One
// spot has a corner a centimetre into the zone's corner: exact boxes overlap there, where
// Bullet's convex test (which rounds box corners by their margin) saw nothing.
struct SensorSpot {
    glm::vec3 local;  // in the frame both are turned by
    bool inside;
};

struct SensorTarget {
    const char* name;
    ColliderShape shape;
    bool trigger;
    float yaw_degrees;  // both the target and the sensor, so faces meet flat
    std::vector<SensorSpot> spots;
};

// A zone 4 x 2 x 6 m (half 2, 1, 3), the sensor's half 0.5: faces touch at 2.5, 1.5 and 3.5.
const std::vector<SensorSpot> kZoneSpots = {
    {{0, 0, 0}, true},
    {{2.49f, 0, 0}, true},
    {{2.51f, 0, 0}, false},
    {{-2.49f, 0, 0}, true},
    {{-2.51f, 0, 0}, false},
    {{0, 1.49f, 0}, true},
    {{0, 1.51f, 0}, false},
    {{0, -1.49f, 0}, true},
    {{0, 0, 3.49f}, true},
    {{0, 0, 3.51f}, false},
    {{0, 0, -3.49f}, true},
    {{0, 0, -3.51f}, false},
    {{2.49f, 1.49f, 3.49f}, true},
    {{10, 0, 0}, false},
    {{1, -0.5f, 2}, true},
};

TEST(PhysicsSensor, ReportsEnterAndExitExactlyAtTheFacesOfWhatItMeets) {
    const std::vector<SensorTarget> targets = {
        {"zone", ColliderShape::Box, true, 0, kZoneSpots},
        {"turned zone", ColliderShape::Box, true, 30, kZoneSpots},
        {"road", ColliderShape::Box, false, 0, kZoneSpots},
        // Not a box: Bullet tests the pair. A ball of radius 1 meets the cube's face at 1.5.
        {"ball",
         ColliderShape::Sphere,
         false,
         0,
         {{{0, 1.49f, 0}, true},
          {{0, 1.51f, 0}, false},
          {{-1.49f, 0, 0}, true},
          {{-1.51f, 0, 0}, false},
          {{0, 0, 0}, true},
          {{0, 0, 5}, false}}},
    };
    for (const SensorTarget& target : targets) {
        SCOPED_TRACE(target.name);
        Engine engine{{.fixed_step = true}};
        PhysicsLayers::reset();
        const glm::quat turn = glm::angleAxis(glm::radians(target.yaw_degrees), glm::vec3(0, 1, 0));
        SceneNode* thing = engine.create_node("thing");
        thing->set_layer(target.trigger ? layers::Trigger : layers::Ground);
        thing->set_rotation(turn);
        auto* shape = thing->add_script<Collider>();
        shape->shape = target.shape;
        shape->size = {4, 2, 6};
        shape->radius = 1;
        shape->is_trigger = target.trigger;

        // A kinematic probe: it stays exactly where it is put.
        SceneNode* probe = engine.create_node("probe");
        probe->set_layer(layers::Car);
        probe->set_position({0, 0, 20});
        probe->set_rotation(turn);
        probe->add_script<RigidBody>()->is_kinematic = true;
        SceneNode* sensor = probe->create_child("sensor");
        sensor->set_layer(layers::Car);
        auto* box = sensor->add_script<Collider>();
        box->size = {1, 1, 1};
        box->is_trigger = true;
        auto* log = sensor->add_script<contact_log>();
        for (int i = 0; i < 3; ++i)
            engine.run_frame();
        ASSERT_TRUE(log->seen.empty());

        bool was_inside = false;
        for (const SensorSpot& spot : target.spots) {
            SCOPED_TRACE(testing::Message()
                         << spot.local.x << ", " << spot.local.y << ", " << spot.local.z);
            log->seen.clear();
            probe->set_position(turn * spot.local);
            for (int i = 0; i < 3; ++i)
                engine.run_frame();
            std::vector<std::string> expected;
            if (spot.inside && !was_inside) expected = {"enter thing"};
            if (!spot.inside && was_inside) expected = {"exit thing"};
            EXPECT_EQ(log->seen, expected);
            was_inside = spot.inside;
        }
    }
}

}  // namespace
}  // namespace vk
