/*
 * Assembles sound-making nodes by putting an audio source, a volume keeper and, for effects, a
 * player script on one node, then handing over the clips. The button sounds can go on an existing
 * camera node or on a new node that only carries the camera's tag.
 */
#include "scenes/sound_nodes.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "race/interactive_sound_player.h"
#include "race/play_btn_sound.h"
#include "race/volume_keeper.h"

namespace vk {

void add_button_sounds(SceneNode& camera_node, const RaceSounds& sounds) {
    // A source already on the node is reused, but the two scripts below are added on every call,
    // so call this once per node.
    if (!camera_node.get_script<AudioSource>()) camera_node.add_script<AudioSource>();
    camera_node.add_script<audiopausecsharp>();
    auto* buttons = camera_node.add_script<play_btn_Sound>();
    buttons->btn_click = sounds.click;
    buttons->start_Sound = sounds.start_game;
    buttons->career_Sound = sounds.career;
    buttons->back_Sound = sounds.back;
    buttons->whoosh_Sound = sounds.whoosh;
    buttons->pause_Btn = sounds.pause;
    buttons->exit_btn = sounds.exit;
    buttons->level_click = sounds.level_click;
    buttons->buySound = sounds.buy;
}

SceneNode* build_button_sound_node(Scene& scene, const RaceSounds& sounds) {
    SceneNode* node = scene.create_node("main_camera");
    // Only the tag is set and no Camera is added, so a lookup by tag finds this node although it
    // draws nothing.
    node->set_tag(Camera::kMainCameraTag);
    add_button_sounds(*node, sounds);
    return node;
}

SceneNode* build_race_sound_player(Scene& scene, const RaceSounds& sounds) {
    SceneNode* node = scene.create_node("interactive_sound");
    node->add_script<AudioSource>();
    node->add_script<audiopausecsharp>();
    auto* player = node->add_script<interactive_sound_player>();
    player->checkPointSound = sounds.checkpoint;
    // The field and clip names differ here: updateSound plays the air-time clip.
    player->updateSound = sounds.air_time;
    player->landingSound = sounds.landing;
    player->boosterSound = sounds.booster;
    player->explodesound = sounds.explode;
    player->healSound = sounds.heal;
    player->hitSound = sounds.hit;
    player->fireSound = sounds.fire;
    // These two are lists, so a missing clip is left out rather than stored as a null entry.
    if (sounds.win) player->mission_accom.push_back(sounds.win);
    if (sounds.fail) player->generic_mission_fail.push_back(sounds.fail);
    return node;
}

SceneNode* build_music_node(Scene& scene, const char* name, AudioClipPtr music) {
    SceneNode* node = scene.create_node(name);
    auto* source = node->add_script<AudioSource>(std::move(music));
    source->set_loop(true);
    source->play_on_activate = true;
    // isMusic puts this keeper on the music channel instead of the effects one.
    node->add_script<music_sound_on_off>()->isMusic = true;
    return node;
}

}  // namespace vk
