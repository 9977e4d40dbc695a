// A trigger riding on a body is a sensor: it notices the scenery it touches and the zones it
// passes through, which an ordinary trigger (scenery itself) never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace vk
