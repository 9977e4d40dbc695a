// The game's content as plain data: levels, environments and cars, read from data/ by
// load_content and turned into scene nodes by the builders. Nothing here knows about JSON.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/vehicle/car_handling.h"
#include "scenes/content/content_problem.h"
#include "scenes/content/model_source.h"
#include "scenes/content/road_section.h"
#include "state/car_upgrades.h"

namespace vk {

// Where a thing stands in its level: metres, and Euler degrees as SceneNode takes them.
struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
};

// The zone tags a trigger piece may carry; "Ground" is drivable road, "Wall" a solid side.
inline constexpr std::array<std::string_view, 9> kZoneTags = {
    "win", "lose", "XP", "checkPoint", "Cutscene", "time1", "time2", "ramp", "ramps"};
inline constexpr std::string_view kGroundTag = "Ground";
inline constexpr std::string_view kWallTag = "Wall";
bool is_zone_tag(std::string_view tag);

// Ground, ramps (wedges), walls, scenery and zones. A zone is a trigger piece with a zone tag.
struct PieceData {
    std::string name;
    MeshShape shape = MeshShape::Box;  // Box or Wedge (a ramp climbing towards its +Z end)
    Pose pose;
    glm::vec3 size{1.0f};  // full extents, metres
    std::string tag;       // "Ground", "Wall", a zone tag, or "" for scenery
    int layer = 0;         // 0..31; by default Ground for "Ground", Trigger for zones
    bool trigger = false;  // exactly the zones
    Color colour{0.0f};    // alpha 0: nothing drawn; zones are never drawn, whatever their colour
};

// A booster pad: a trigger that will carry the car along `path` and leave it at `end`.
struct BoosterData {
    std::string name;
    Pose pose;
    glm::vec3 size{1.0f};
    std::vector<Pose> path;    // level space, in the order the car is carried through them
    Pose end;                  // the checkpoint the car comes back to after the boost
    float leg_seconds = 0.7f;  // the time the car takes from one path point to the next
};

// A computer car: which car it is, where it starts and the points it drives through. A racing
// car drives its loop on its wheels from the race's start; a shuttle slides from point to point
// at `speed` from the level's first frame, cheap enough for crowds of them.
enum class AiDrive { Race, Shuttle };

struct AiCarData {
    int car = 1;
    Pose start;
    std::vector<glm::vec3> way_points;
    AiDrive drive = AiDrive::Race;
    float speed = 5.0f;  // a shuttle's metres a second
};

// A model of data/models, read when first shown, shared by everything that shows it.
using ModelPtr = std::shared_ptr<const ModelSource>;

// Loose scenery: cones, crates, barrels. Mass 0 stands still; above 0 it can be knocked over.
struct PropData {
    std::string name;
    MeshShape shape = MeshShape::Box;  // Box, Sphere or Cylinder
    Pose pose;
    glm::vec3 size{1.0f};
    Color colour{1.0f};
    float mass = 0.0f;
    // A model of data/models drawn in place of the shape (one metre across, scaled to `size`);
    // the collider is still the shape. The model is found by load_content.
    std::string model_name;
    ModelPtr model;
};

// One key of a cutscene's path: where a thing is this many seconds in.
struct TimedPose {
    float time = 0.0f;
    Pose pose;  // a camera key's rotation is not read: the camera looks at the car
};

// A cutscene zone: the player's car driving into it is switched off while a copy of it plays
// `car` and a camera flies `camera`, looking at the copy; the race then goes on from `resume`.
struct CutsceneData {
    std::string name;
    Pose pose;
    glm::vec3 size{1.0f};
    std::vector<TimedPose> camera;  // by time, at least two
    std::vector<TimedPose> car;     // by time, at least two; the last key ends the cutscene
    Pose resume;                    // where the player's car is put back, over road
};

// Where an environment's prop spawner puts a copy of prop template `id` (an index into the
// environment's prop_templates): on the land around the tracks.
struct PropMarker {
    int id = 0;
    Pose pose;
    glm::vec3 scale{1.0f};
};

// A level's road laid from its track: one drawn and solid strip a segment (its rails a strip of
// their own), in level space, as the cross-sections it runs through. The race makes its mesh
// (road_mesh.h), which is both what is drawn and the triangle collider driven on.
enum class RoadKind { Road, Ramp, Rail };

struct RoadStrip {
    std::string name;
    RoadKind kind = RoadKind::Road;
    std::vector<RoadSection> sections;  // at least two
    bool open_start = false;  // the slab's end faces show: a gap or the track's end lies there
    bool open_end = false;
    float length = 1.0f;  // metres along the centre line, for the texture's repeats
    float width = 1.0f;   // metres across (a rail: its height)
    float rise = 0.0f;    // a ramp's height
    Color colour{1.0f};
};

struct LevelData {
    std::string file;
    int mode = 1;    // 1 normal, 2 ramp, 3 pro
    int number = 1;  // 1..27 within its list
    std::string name;
    int env_num = 1;  // the environment it plays in
    // Par times in seconds: a win inside them earns three or two stars, any other win one. None
    // (0) makes every win worth three.
    float par_three_stars = 0.0f;
    float par_two_stars = 0.0f;
    Pose start;   // where the player's car is put
    Pose finish;  // where the race puts the finish marker
    std::vector<PieceData> pieces;
    std::vector<BoosterData> boosters;
    std::vector<AiCarData> ai_cars;
    std::vector<PropData> props;
    std::vector<CutsceneData> cutscenes;
    // Laid from the file's "track": the road strips, and the centre line from the start to the
    // finish that the autopilot follows. Both empty for a level of pieces only.
    std::vector<RoadStrip> roads;
    std::vector<glm::vec3> course;
    std::vector<Pose> segment_starts;  // where each track segment begins, for authors
};

struct EnvironmentData {
    std::string file;  // as read, for problems found after parsing
    int number = 1;
    std::string name;
    FogMode fog_mode = FogMode::Linear;
    float fog_start = -7.0f;
    float fog_end = 129.0f;
    float fog_density = 0.01f;
    Color fog_colour{0.5f, 0.5f, 0.5f, 1.0f};
    Color sky_top{0.3f, 0.5f, 0.9f, 1.0f};
    Color sky_horizon{0.7f, 0.8f, 0.9f, 1.0f};
    Color sky_ground{0.4f, 0.4f, 0.35f, 1.0f};
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    glm::vec3 sun_direction{-0.3f, -1.0f, 0.4f};  // the way the light travels, normalised
    Color sun_colour{1.0f, 0.95f, 0.85f, 1.0f};
    float sun_intensity = 1.0f;
    Color finish_colour{0.9f, 0.1f, 0.1f, 1.0f};
    glm::vec3 finish_size{24.0f, 8.0f, 4.0f};  // the finish arch's opening: width, height, depth
    std::vector<std::string> prop_templates;   // model names in data/models
    std::vector<PropMarker> prop_markers;
    // Filled by load_content from data/models: "finish_arch_N" (none: the arch is boxes) and one
    // model per prop template, in the same order (none where there is no file).
    ModelPtr finish_arch;
    std::vector<ModelPtr> prop_models;
};

struct CarData {
    int number = 1;
    std::string name;
    int price = 0;  // coins
    CarHandling handling;
    Color body_colour{0.8f, 0.1f, 0.1f, 1.0f};
    Color cabin_colour{0.15f, 0.15f, 0.2f, 1.0f};
    Color wheel_colour{0.1f, 0.1f, 0.1f, 1.0f};
    bool spoiler = false;              // a wing on the boot, for looks
    std::vector<UpgradeRow> upgrades;  // the garage's upgrade rows, in the order shown
    ModelPtr model;                    // data/models/car_N, by load_content; none: boxes
    ModelPtr computer_model;           // data/models/ai_car_N: the computer cars' paint
};

inline constexpr int kLevelModes = 3;  // normal, ramp, pro
inline constexpr int kLevelsPerMode = 27;
// The garage keeps a card and each cutscene a copy for every number up to the last car's, so
// car numbers stay small.
inline constexpr int kMaxCarNumber = 99;

struct Content {
    std::map<int, EnvironmentData> environments;     // by number
    std::map<int, CarData> cars;                     // by number
    std::array<std::map<int, LevelData>, 4> levels;  // [mode 1..3][level number]; [0] unused
    ModelPtr checkpoint_gate;                        // data/models; none: drawn as shapes
    std::vector<ContentProblem> problems;            // every file's, in the order read
    int files_read = 0;                              // .json files looked at, broken ones too
    // What leaves nothing to race, a line each for the player: "no playable car in data/cars",
    // "no playable level in data/levels". Empty when a race can be run.
    std::vector<std::string> missing;

    // The level, or nullptr when that mode or number has none.
    const LevelData* level(int mode, int number) const;
};

}  // namespace vk
