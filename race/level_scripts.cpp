/*
 * Sets up a level's surroundings and start points, mostly before the first frame. The environment
 * scripts find the node tagged "Car_Level" and read its Vehicle_LevelScript, one for the
 * environment number that selects fog, sky and ambient light, the other for the finish position.
 * The level must therefore be spawned and tagged before they run. Missing nodes are tolerated
 * throughout: the step concerned is skipped or falls back to a default.
 */
#include "race/level_scripts.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "race/object_spawner.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

void move_to(SceneNode& node, const SceneNode& point) {
    node.set_position_and_rotation(point.position(), point.rotation());
}

const HandlerTable& Vehicle_LevelScript::handler_table() {
    static const HandlerTable table("Vehicle_LevelScript");
    return table;
}

const HandlerTable& env_start_meta::handler_table() {
    static const HandlerTable table("env_start_meta");
    return table;
}

void env_start_meta::before_first_frame() {
    SceneNode* level = find_with_tag("Car_Level");
    auto* level_script = level ? level->get_script<Vehicle_LevelScript>() : nullptr;
    // Without a level the number is 0, which apply treats as having no look of its own.
    env_Number = level_script ? level_script->env_Num : 0;
    apply(env_Number);
}

void env_start_meta::apply(int number) {
    RenderSettings& look = node().scene().render_settings;
    // Keeps the index inside the three arrays, whose usable entries are 1 to 4. For 0 or 5 only
    // the fog density changes; the other settings stay as the scene has them.
    if (number < 1 || number >= kLookCount) {
        look.fog_density = 0.006f;
        return;
    }
    const EnvironmentFog& fog = fogs[number];
    look.fog = true;
    look.fog_mode = fog.mode;
    look.fog_start = fog.start;
    look.fog_end = fog.end;
    look.fog_density = fog.density;
    look.fog_color = fog.colour;
    look.sky_material = skyboxes[number];
    look.ambient_light = ambient_color[number];
}

const HandlerTable& Vehicle_ENV_Script::handler_table() {
    static const HandlerTable table("Vehicle_ENV_Script");
    return table;
}

void Vehicle_ENV_Script::before_first_frame() {
    SceneNode* level = find_with_tag("Car_Level");
    Level_Script = level ? level->get_script<Vehicle_LevelScript>() : nullptr;
    if (!Level_Script || !Level_Script->Level_Win_Position || !End_Point) return;
    const SceneNode& at = *Level_Script->Level_Win_Position;
    // The spawner is given the spawned marker, not the template, so the spawn has to come first.
    SceneNode* finish = spawn(End_Point, at.position(), at.rotation());
    if (auto* spawner = node().get_script_in_children<ObjectSpawner>())
        spawner->SetEndPoint(finish);
}

const HandlerTable& Level_Start_Position::handler_table() {
    static const HandlerTable table(
        "Level_Start_Position",
        {handler<&Level_Start_Position::start_Fireworks>("start_Fireworks")});
    return table;
}

void Level_Start_Position::start_Fireworks() {
    if (Fireworks) Fireworks->set_active(true);
}

void start_env_fireworks() {
    if (SceneNode* env = find_with_tag("env"))
        if (auto* start = env->get_script<Level_Start_Position>()) start->start_Fireworks();
}

const HandlerTable& EnableArrows::handler_table() {
    static const HandlerTable table("EnableArrows");
    return table;
}

void EnableArrows::before_first_frame() {
    auto hide = [this](size_t index) {
        // Levels share this script with lists of different lengths, so a short list or an unset
        // entry is passed over.
        if (index < Arrows.size() && Arrows[index]) Arrows[index]->set_active(false);
    };
    if (run_state().level_no == 6) hide(1);
    if (run_state().level_no == 10) hide(0);
}

const HandlerTable& EnableBoxes::handler_table() {
    static const HandlerTable table("EnableBoxes");
    return table;
}

const HandlerTable& array_start_pos::handler_table() {
    static const HandlerTable table("array_start_pos");
    return table;
}

void array_start_pos::on_create() {
    // The saved count goes back to zero whenever a holder is created, even if there is no player
    // to move.
    engine().prefs().set_int(keys::tank_explosives, 0);
    move_player();
}

void array_start_pos::before_first_frame() {
    // A missing flyer or point is only logged, and the player is still moved below.
    if (isFlyLevel) {
        SceneNode* flyer = find_with_tag("player_fly");
        if (!flyer)
            Log::write("Flying Robot not fouund!");
        else if (!player_fly_start_pos)
            Log::write("pos not fouund!");
        else
            move_to(*flyer, *player_fly_start_pos);
    }
    // Repeats the move from on_create, which catches a player that did not exist yet at that time
    // or has been moved since.
    move_player();
}

void array_start_pos::move_player() {
    SceneNode* player = find_with_tag("Player");
    if (player && player_start_pos) move_to(*player, *player_start_pos);
}

const HandlerTable& dest_positions::handler_table() {
    static const HandlerTable table("dest_positions");
    return table;
}

}  // namespace vk
