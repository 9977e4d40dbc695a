// The race's particle effects as nodes: what each one looks like (its emitters' settings) and
// where it sits — a car's tyre smoke, dust, sparks, exhaust flames and a medic kit's glow, a
// wrecked car's explosion, the air strike and the finish's fireworks.
#pragma once

namespace vk {

class SceneNode;

// Emitters at the car's wheels, sides and exhaust, and the CarEffects that drives them.
void add_car_effects(SceneNode& car);
// A burst of fire, smoke and flying debris sparks, all thrown the moment the node wakes.
void add_explosion_effect(SceneNode& root);
// The air strike (AirStrike): the shell's streak down and the explosion where it lands.
void add_air_strike(SceneNode& node);
// Shells of coloured sparks that burst over the finish while the node is on.
void add_fireworks(SceneNode& fireworks);

}  // namespace vk
