// Physics layers 0..31: names, and which layers collide with which (one matrix for the whole game,
// as the classic engines keep it). Raycasts take a mask of layers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

using LayerMask = uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layer_bit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// The layers the game's content uses. The rest have no name until someone gives them one.
namespace layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Car = 8;       // the player's and computer cars' bodies
inline constexpr int Ground = 9;    // roads, ramps: what wheels drive on and ground rays hit
inline constexpr int Trigger = 10;  // zones: win, lose, checkpoints, boosters
inline constexpr int Prop = 11;     // loose scenery
inline constexpr int Minimap = 13;  // marks drawn on the minimap only, never in the main view
inline constexpr int CarGun =
    14;  // the car gun's aim zone and rounds: the race makes them meet cars only
inline constexpr int Wreck =
    16;  // wrecks and debris; every car makes Car and Wreck ignore each other
}  // namespace layers

class PhysicsLayers {
public:
    static std::string_view name(int layer);      // "" for an unnamed layer
    static int from_name(std::string_view name);  // -1 when no layer has that name
    static void set_name(int layer, std::string name);
    static LayerMask mask(std::initializer_list<std::string_view> names);

    static bool collide(int a, int b);
    static void ignore_layer_collision(int a, int b, bool ignore = true);
    static void reset();        // every pair collides again
    static uint64_t version();  // bumped by every change of the matrix
};

}  // namespace vk
