// What the race scene is built from: the level templates of each list, the car templates and the
// environments. The content files fill it (race_content_from); tests fill it by hand.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/template.h"
#include "engine/vehicle/car_handling.h"
#include "race/level_scripts.h"
#include "state/car_upgrades.h"

namespace vk {

struct RaceEnvironment {
    int number = 0;
    EnvironmentFog fog;
    std::shared_ptr<Material>
        sky;  // the sky material: "_TopColor", "_HorizonColor", "_BottomColor"
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
    Color sun_colour{1.0f};
    float sun_intensity = 1.0f;
    glm::vec3 sun_euler{50.0f, 30.0f, 0.0f};  // the sun's rotation: it shines along its forward
    Template finish_marker;                   // spawned where the level's finish is
    std::function<void(SceneNode& root)> scenery;  // optional decoration around the track
};

// The game's sounds, each data/sounds/<name>.wav; an unset clip stays silent.
struct RaceSounds {
    AudioClipPtr three, two, one, go_go;  // the countdown
    AudioClipPtr engine_loop;
    AudioClipPtr music;       // the race's
    AudioClipPtr menu_music;  // the main menu's
    AudioClipPtr wheel_spin;  // the fortune wheel's and slot machine's clicking
    // the race's events
    AudioClipPtr checkpoint, air_time, landing, booster, explode, hit, fire, heal;
    AudioClipPtr win, fail;  // the jingles at the race's end
    // the buttons
    AudioClipPtr click, start_game, career, buy, back, pause, exit, level_click, whoosh;
};

// A car as the garage shows it: its card's words and numbers, and its model for the stand (the
// race's look of the car, without the race's scripts).
struct GarageCar {
    bool present = false;  // false: no file (or a refused one) gave this number a car
    std::string name;
    int price = 0;  // coins
    CarHandling handling;
    std::vector<UpgradeRow> upgrades;  // the garage's upgrade rows
    Template model;
};

struct RaceContent {
    std::array<std::vector<Template>, 4> levels;  // by mode 1..3, then level number; entry 0 empty
    std::vector<Template> players;                // by car number; entry 0 empty
    std::vector<GarageCar> garage_cars;           // by car number, as players; entry 0 empty
    std::vector<RaceEnvironment> environments;    // by environment number; entry 0 empty
    RaceSounds sounds;                            // none in tests: a silent game
    Template checkpoint_marker;                   // the gate model's; none: the shapes' gate
};

// Where a level's builder put the car's start and the finish.
struct LevelPoints {
    SceneNode* start = nullptr;
    SceneNode* finish = nullptr;
    std::vector<SceneNode*> ai_cars;  // the computer cars it placed
    float par_three_stars = 0;
    float par_two_stars = 0;
};

// A level template: a root tagged "Car_Level" carrying Vehicle_LevelScript, filled by `geometry`.
Template race_level_template(std::string name, int env_num,
                             std::function<LevelPoints(SceneNode& root)> geometry);

// A car template for the race: `body` builds the drivable car (build_car and its looks); this adds
// the car status, the tag "car", the start camera, lights and extra colliders.
Template race_car_template(std::string name, std::function<void(SceneNode& root)> body);

// The marker each checkpoint gets at the start of a race: a gate over the road.
Template checkpoint_marker_template();

// A finish arch with a "win" trigger the car drives through.
Template finish_arch_template(Color colour, glm::vec3 size);

// A sky material with these colours.
std::shared_ptr<Material> sky_material(Color top, Color horizon, Color ground);

}  // namespace vk
