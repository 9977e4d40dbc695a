/*
 * Keeps one process-wide table of 32 layer names and a 32-row collision matrix, and the static
 * methods read or edit it. Row a holds a bit for each layer that a meets, and edits write both
 * rows of a pair so the matrix stays symmetric. A version number rises when the matrix is edited
 * or reset; a physics world compares it with its own copy to know when to filter its pairs again.
 */
#include "engine/physics/physics_layers.h"

#include <array>

#include "engine/log.h"

namespace vk {

namespace {
struct LayerTable {
    std::array<std::string, 32> names{};
    std::array<LayerMask, 32> collides_with{};
    uint64_t version = 1;
    LayerTable() { reset(); }
    void reset() {
        names = {};
        names[layers::Default] = "Default";
        names[layers::TransparentFX] = "TransparentFX";
        names[layers::IgnoreRaycast] = "Ignore Raycast";
        names[layers::Water] = "Water";
        names[layers::UI] = "UI";
        names[layers::Ground] = "Ground";
        names[layers::Car] = "Car";
        names[layers::Trigger] = "Trigger";
        names[layers::Prop] = "Prop";
        names[layers::Wreck] = "Wreck";
        collides_with.fill(kAllLayers);
        ++version;
    }
};

LayerTable& table() {
    static LayerTable layers;
    return layers;
}

bool valid(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

std::string_view PhysicsLayers::name(int layer) {
    if (!valid(layer)) return {};
    return table().names[layer];  // a view of the stored name, not of a temporary copy
}

int PhysicsLayers::from_name(std::string_view name) {
    // Unnamed layers store an empty string, so without this an empty name would match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (table().names[i] == name) return i;
    return -1;
}

void PhysicsLayers::set_name(int layer, std::string name) {
    if (valid(layer)) table().names[layer] = std::move(name);
}

LayerMask PhysicsLayers::mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = from_name(name);
        // An unknown name adds no bit: "Ground" and "Car" give 0x300, with or without a misspelt
        // third.
        if (layer < 0)
            Log::warning("no physics layer is named '" + std::string(name) + "'");
        else
            mask |= layer_bit(layer);
    }
    return mask;
}

bool PhysicsLayers::collide(int a, int b) {
    if (!valid(a) || !valid(b)) return false;
    return (table().collides_with[a] & layer_bit(b)) != 0;
}

void PhysicsLayers::ignore_layer_collision(int a, int b, bool ignore) {
    if (!valid(a) || !valid(b)) {
        Log::error("ignore_layer_collision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must lie in 0..31");
        return;
    }
    LayerTable& t = table();
    const LayerMask before_a = t.collides_with[a], before_b = t.collides_with[b];
    if (ignore) {
        t.collides_with[a] &= ~layer_bit(b);
        t.collides_with[b] &= ~layer_bit(a);
    } else {
        t.collides_with[a] |= layer_bit(b);
        t.collides_with[b] |= layer_bit(a);
    }
    // Repeating a setting leaves the version alone, which spares every world a refilter. Ignoring
    // 8 and 16 clears bit 16 in row 8 and bit 8 in row 16.
    if (t.collides_with[a] != before_a || t.collides_with[b] != before_b) ++t.version;
}

void PhysicsLayers::reset() { table().reset(); }
uint64_t PhysicsLayers::version() { return table().version; }

}  // namespace vk
