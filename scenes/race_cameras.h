// The race's cameras: the chase view behind the player's car and its shake (felt on hard
// landings and explosions near the player), the bullet time that scene events ask for, and the
// minimap in a corner of the screen with a marker of the player's heading.
#pragma once

namespace vk {

class Scene;
class SceneNode;

// The main view behind the player's car (any scene that drives one: the race, the test track).
SceneNode* build_chase_camera(Scene& scene);

// `sound_player` is the race's interactive sound node, whose event messages start the shakes;
// the minimap takes its framed slot in `hud`. Returns the minimap camera's node, for the panels
// that hide the race's HUD to hide too.
SceneNode* build_race_cameras(Scene& scene, SceneNode& sound_player, SceneNode& hud);

}  // namespace vk
