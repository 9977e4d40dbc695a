// The nodes that make the game's sounds, for the scene builders: the button sounds on the main
// camera's node, the race's sound-effect player, and a music loop. Each source has a volume keeper,
// so it follows the saved volume and the channel's switch.
#pragma once

#include "engine/audio/audio_clip.h"
#include "scenes/race_content.h"

namespace vk {

class Scene;
class SceneNode;

// play_btn_Sound with its clips on `camera_node`, which gets a source and an effects keeper.
void add_button_sounds(SceneNode& camera_node, const RaceSounds& sounds);

// A node tagged "MainCamera" carrying the button sounds, for a scene with no camera of its own
// (the window draws its own view). A scene with a camera puts add_button_sounds on that instead.
SceneNode* build_button_sound_node(Scene& scene, const RaceSounds& sounds);

// The race's interactive_sound_player (tag "interactive_sound") with the race's event clips.
SceneNode* build_race_sound_player(Scene& scene, const RaceSounds& sounds);

// A looping music node that starts when it is activated, with a music keeper.
SceneNode* build_music_node(Scene& scene, const char* name, AudioClipPtr music);

}  // namespace vk
