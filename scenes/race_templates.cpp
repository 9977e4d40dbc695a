/*
 * Builds the templates a race is made from: levels, cars, checkpoint markers and the finish arch,
 * along with a gradient sky material. A template here is a name and a function that fills an empty
 * root node, so its body runs when the template is built and not when it is requested. The
 * functions capture their settings by value, which lets them outlive the call that made them.
 * Sensors are trigger boxes on child nodes, and layers and tags tell the other scripts what was
 * touched.
 */
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "race/air_stunt.h"
#include "race/car_status.h"
#include "race/check_ai.h"
#include "race/checkpoints.h"
#include "race/enemy_bullet_mover.h"
#include "race/enemy_weapon_controller.h"
#include "race/medic_kit.h"
#include "race/ramp_sensors.h"
#include "scenes/effect_nodes.h"
#include "scenes/race_content.h"

namespace vk {

namespace {

// Adds one coloured shape as a child. The position is local to the parent and marks the middle of
// the shape, so a post that stands on the ground is placed at half its height.
SceneNode* part(SceneNode& parent, const std::string& name, glm::vec3 at, MeshShape shape,
                glm::vec3 size, Color colour) {
    SceneNode* node = parent.create_child(name);
    node->set_local_position(at);
    add_coloured_mesh(*node, shape, size, colour);
    return node;
}

}  // namespace

// Wraps a geometry function in what a level needs. The geometry builds its nodes under the root
// and returns the points, computer cars and star times, which are then copied into the level
// script. Without a geometry the level keeps its tag and environment number and the rest stays at
// the script's defaults.
Template race_level_template(std::string name, int env_num,
                             std::function<LevelPoints(SceneNode& root)> geometry) {
    return Template{name, [env_num, geometry](SceneNode& root) {
                        root.set_tag("Car_Level");
                        auto* level = root.add_script<Vehicle_LevelScript>();
                        level->env_Num = env_num;
                        if (!geometry) return;
                        LevelPoints points = geometry(root);
                        level->player_start_pos = points.start;
                        level->Level_Win_Position = points.finish;
                        for (SceneNode* car : points.ai_cars)
                            level->Level_Ai_Cars.emplace_back(car);
                        // The count is taken from the same list as the cars, so the two cannot
                        // differ.
                        level->ai_CarNum = static_cast<int>(points.ai_cars.size());
                        level->par_three_stars = points.par_three_stars;
                        level->par_two_stars = points.par_two_stars;
                    }};
}

// The car gun's aim zone and rounds are after cars: meeting the road and scenery too would only
// cost contact tests every step for a zone 70 m wide.
void gun_meets_cars_only() {
    // The layer table is shared by the whole game and this runs for each car built. The collide
    // check skips pairs already switched off, so running it again changes nothing. Everything else
    // that uses the CarGun layer is affected too.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != layers::Car && PhysicsLayers::collide(layers::CarGun, layer))
            PhysicsLayers::ignore_layer_collision(layers::CarGun, layer);
}

// A tracer round of the car gun: a small glowing ball that flies at its target point.
Template car_gun_bullet_template() {
    return Template{"car_gun_bullet", [](SceneNode& root) {
                        root.set_layer(layers::CarGun);
                        auto* hit = root.add_script<Collider>();
                        hit->shape = ColliderShape::Sphere;
                        hit->radius = 0.3f;
                        // As a trigger the round reports a touch without pushing the car it meets.
                        hit->is_trigger = true;
                        part(root, "tracer", {0, 0, 0}, MeshShape::Sphere, {0.35f, 0.35f, 0.35f},
                             {1.0f, 0.85f, 0.3f, 1.0f});
                        // The mover starts disabled, so a new round stays where it is until
                        // something enables the script.
                        root.add_script<enemy_bullet_mover>()->set_enabled(false);
                    }};
}

// The car gun: once the race has begun it fires at a computer car inside its aim zone ahead.
void add_car_gun(SceneNode& car) {
    gun_meets_cars_only();
    auto* gun = car.add_script<enemy_weapon_controller>();
    gun->fire_rate = 0.2f;  // five rounds a second: a stream the player can follow
    SceneNode* muzzle = car.create_child("gun_muzzle");
    muzzle->set_local_position({0, 1.0f, 2.4f});
    // The muzzle is a child of the car, so the point the rounds leave from moves and turns with
    // it. The list takes more than one muzzle.
    gun->bullet_pos.emplace_back(muzzle);
    gun->bullet_prefab = car_gun_bullet_template();
    SceneNode* zone = car.create_child("aim_zone");
    zone->set_layer(layers::CarGun);
    // The box is 60 long and centred 30 ahead, so it runs from the car's middle to 60 m in front,
    // 35 m to each side and 4 m up and down. Changing the length means moving the centre by half
    // as much, or the zone would reach behind the car.
    zone->set_local_position({0, 0, 30});
    auto* area = zone->add_script<Collider>();
    area->size = {70, 8, 60};
    area->is_trigger = true;
    // The zone is a child with its own script, so it needs the way back to the car that carries
    // the gun.
    zone->add_script<checkAI>()->playerWeapon = &car;
}

// Turns a body function into a full race car. The body runs first, on a root that has its tag but
// none of the race parts; CarStatus and the child nodes follow, and the nodes the status needs are
// stored in its fields. A null body leaves a car with just those parts.
Template race_car_template(std::string name, std::function<void(SceneNode& root)> body) {
    return Template{name, [body](SceneNode& root) {
                        root.set_tag("car");
                        if (body) body(root);
                        auto* status = root.add_script<CarStatus>();

                        // Marks the player's car for the scripts that look for "Player".
                        SceneNode* marker = root.create_child("player_marker");
                        marker->set_tag("Player");
                        marker->add_script<medic_kit>();

                        SceneNode* camera = root.create_child("StartingCutscene");
                        camera->set_local_position({0, 3, -8});
                        // The camera sits 3 above and 8 behind the car and starts off; CarStatus
                        // holds the node to switch it on.
                        camera->set_active(false);
                        status->StartingCutscene = camera;

                        SceneNode* lights = root.create_child("lights");
                        part(*lights, "headlight_left", {-0.6f, 0.1f, 2.12f}, MeshShape::Box,
                             {0.35f, 0.15f, 0.05f}, {1.0f, 0.97f, 0.8f, 1.0f});
                        part(*lights, "headlight_right", {0.6f, 0.1f, 2.12f}, MeshShape::Box,
                             {0.35f, 0.15f, 0.05f}, {1.0f, 0.97f, 0.8f, 1.0f});
                        status->lights = lights;

                        root.add_script<CarRotationOnAir>();

                        // Under the car, reaching just below the wheels: the road, ramps and
                        // the time zones it touches.
                        SceneNode* sensor = root.create_child("checkRampCollider");
                        sensor->set_layer(layers::Car);
                        // The box is 0.9 high around -0.55, so it covers from 1.0 to 0.1 below the
                        // car's origin. Raising it would lift the lower face off the road it has
                        // to touch.
                        sensor->set_local_position({0, -0.55f, 0});
                        auto* underside = sensor->add_script<Collider>();
                        underside->size = {1.4f, 0.9f, 3.2f};
                        underside->is_trigger = true;
                        sensor->add_script<checkRamp>()->isPlayer = true;
                        status->checkRampCollider = sensor;

                        // A ramp's edge zones steer the car back towards the middle.
                        for (const bool right : {false, true}) {
                            SceneNode* side =
                                root.create_child(right ? "ramp_side_left" : "ramp_side_right");
                            side->set_layer(layers::Car);
                            side->set_local_position({right ? -1.0f : 1.0f, 0, 0});
                            auto* box = side->add_script<Collider>();
                            box->size = {0.3f, 0.8f, 3.0f};
                            box->is_trigger = true;
                            side->add_script<CheckRampDist>()->isRight = right;
                        }

                        // On while a booster's push lasts: the exhaust flames burn then.
                        SceneNode* flames = root.create_child("rampBox");
                        // Starts off, so a new car shows no flames; the status keeps the node so
                        // that it can be switched.
                        flames->set_active(false);
                        status->rampBox = flames;

                        add_car_gun(root);
                        add_car_effects(root);

                        // Switched on once the car has settled after the spawn; extra
                        // bumpers and sensors go here.
                        SceneNode* colliders = root.create_child("colliders");
                        colliders->set_active(false);
                        status->colliders = colliders;
                    }};
}

// Two posts and a banner, with no collider added here. The posts are centred at half their height
// of 8.4. The banner is 0.9 high around 8.1, so its lower edge is at 7.65.
Template checkpoint_marker_template() {
    return Template{
        "checkpoint_marker", [](SceneNode& root) {
            const Color post{0.95f, 0.95f, 0.98f, 1.0f};
            const Color banner{0.10f, 0.75f, 0.95f, 1.0f};
            // The banner hangs high over the road: the chase view passes under it.
            part(root, "post_left", {-6.5f, 4.2f, 0}, MeshShape::Cylinder, {0.35f, 8.4f, 0.35f},
                 post);
            part(root, "post_right", {6.5f, 4.2f, 0}, MeshShape::Cylinder, {0.35f, 8.4f, 0.35f},
                 post);
            part(root, "banner", {0, 8.1f, 0}, MeshShape::Box, {13.4f, 0.9f, 0.2f}, banner);
            auto* mark = root.add_script<point_Checked>();
            // Every marker gets a material of its own, so a change to one marker's passed colour
            // leaves the others alone. It is handed to point_Checked and not put on the posts or
            // banner here.
            mark->checkedMaterial = std::make_shared<Material>("checkpoint passed");
            mark->checkedMaterial->set_color({0.2f, 0.9f, 0.35f, 1.0f});
        }};
}

// The size is the width between the posts, the height, and the depth of the finish zone behind the
// line. With {14, 6, 4} the posts stand at -7 and 7, and the banner is 14.6 wide so that it covers
// both posts, which are 0.6 thick.
Template finish_arch_template(Color colour, glm::vec3 size) {
    return Template{"finish_marker", [colour, size](SceneNode& root) {
                        const float half = size.x * 0.5f;
                        const Color white{0.97f, 0.97f, 0.97f, 1.0f};
                        part(root, "post_left", {-half, size.y * 0.5f, 0}, MeshShape::Box,
                             {0.6f, size.y, 0.6f}, white);
                        part(root, "post_right", {half, size.y * 0.5f, 0}, MeshShape::Box,
                             {0.6f, size.y, 0.6f}, white);
                        part(root, "banner", {0, size.y, 0}, MeshShape::Box,
                             {size.x + 0.6f, 1.2f, 0.4f}, colour);
                        // A chequered stripe across the road.
                        for (int i = 0; i < 8; ++i) {
                            // Gives the middle of tile i when the width is cut into eight. At a
                            // width of 14 a tile is 1.75 wide, the first is centred at -7 + 0.875
                            // = -6.125 and the last at 6.125, so the stripe ends exactly at the
                            // post centres.
                            const float x = -half + (i + 0.5f) * size.x / 8.0f;
                            // The tiles are 0.02 thick around a height of 0.02, so their underside
                            // is 0.01 above the ground and does not share a plane with it. Even
                            // tiles are dark and odd ones white.
                            part(root, "line_" + std::to_string(i), {x, 0.02f, 0}, MeshShape::Box,
                                 {size.x / 8.0f, 0.02f, 1.0f},
                                 i % 2 ? white : Color{0.08f, 0.08f, 0.1f, 1.0f});
                        }
                        SceneNode* zone = root.create_child("finish_zone");
                        zone->set_tag("win");
                        zone->set_layer(layers::Trigger);
                        // Moving the zone forward by half its depth puts its near face on the
                        // line: with a depth of 4 it covers z from 0 to 4. Centred on the line it
                        // would already be touched 2 before the finish. The "win" tag marks it for
                        // the scripts that look for the finish.
                        zone->set_local_position({0, size.y * 0.5f, size.z * 0.5f});
                        auto* trigger = zone->add_script<Collider>();
                        trigger->size = size;
                        trigger->is_trigger = true;
                    }};
}

// Makes a new material on each call, so two environments do not share one sky. The property names
// have to match those of the gradient shader.
std::shared_ptr<Material> sky_material(Color top, Color horizon, Color ground) {
    auto sky = std::make_shared<Material>("sky", "Skybox/Gradient");
    sky->set_color("_TopColor", top);
    sky->set_color("_HorizonColor", horizon);
    sky->set_color("_BottomColor", ground);
    return sky;
}

}  // namespace vk
