/*
 * Builds the models in memory out of MeshBuilder solids and gathers them in one list. A recipe
 * fills a builder, `add_part` turns it into a mesh plus a part that refers to it by index, and
 * `single` wraps the common case of one mesh in one part. Models with pieces that need their own
 * place, the cars and the checkpoint gate, call `add_part` once per piece. A parent has to be
 * added before its children, because the link is its index.
 */
#include "tools/make_models/model_recipes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/content/computer_car_look.h"
#include "tools/make_models/car_bodies.h"
#include "tools/make_models/mesh_builder.h"

namespace vk::models {

namespace {

glm::vec4 colour_of(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

// Adds a part with the builder's mesh (none when it is empty) under `parent` (-1: a root).
int add_part(Model& model, const std::string& name, glm::vec3 position, MeshBuilder mesh,
             int parent = -1) {
    ModelPart part;
    part.name = name;
    part.position = position;
    // An empty builder adds a part without touching its mesh index, which makes a pure group node
    // for children to hang from.
    if (!mesh.vertices.empty()) {
        ModelMesh out;
        out.name = name;
        out.vertices = std::move(mesh.vertices);
        // Counted from `out`, since the move above has taken the builder's list.
        out.vertex_count = out.vertices.size();
        // The bounds start at a real vertex, which the emptiness test guarantees, so no outside
        // value can widen them.
        out.bounds_min = out.bounds_max = out.vertices.front().position;
        for (const ModelVertex& v : out.vertices) {
            out.bounds_min = glm::min(out.bounds_min, v.position);
            out.bounds_max = glm::max(out.bounds_max, v.position);
        }
        model.meshes.push_back(std::move(out));
        part.mesh = static_cast<int>(model.meshes.size() - 1);
    }
    model.parts.push_back(part);
    // The part is reached by index from here on, as a push may move the list. `parent` must be an
    // index returned by an earlier call on the same model.
    const int index = static_cast<int>(model.parts.size() - 1);
    if (parent < 0)
        model.roots.push_back(index);
    else
        model.parts[parent].children.push_back(index);
    return index;
}

// The model, its one part and its mesh share the name, and the part stays at the origin, so the
// recipe's coordinates are the model's own.
Model single(const std::string& name, MeshBuilder mesh) {
    Model model;
    model.name = name;
    add_part(model, name, glm::vec3(0.0f), std::move(mesh));
    return model;
}

// --- track pieces ---

MeshBuilder striped_beam(glm::vec3 centre, glm::vec3 size, int stripes, glm::vec4 a, glm::vec4 b) {
    MeshBuilder mesh;
    // The stripes fill the beam exactly: 14 over 14 m are 1 m each, with the first centred at
    // -6.5. An even count starts with `a` and ends with `b`.
    const float cell = size.x / stripes;
    for (int i = 0; i < stripes; ++i)
        mesh.box({centre.x - size.x * 0.5f + cell * (i + 0.5f), centre.y, centre.z},
                 {cell, size.y, size.z}, i % 2 ? b : a);
    return mesh;
}

// --- props ---

MeshBuilder pine(glm::vec4 needles, glm::vec4 trunk, glm::vec4 tips, float height) {
    MeshBuilder mesh;
    mesh.cone_y({0, 0, 0}, 0.28f, 0.22f, height * 0.3f, 6, trunk);
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers start at 0.22, 0.44 and 0.66 of the height and are 0.38 tall, so each begins below
        // the tip of the one before and no gap shows. At 7 m they start at 1.54, 3.08 and 4.62,
        // and the tip ends at 7.28, slightly over `height`. The trunk stops at 2.1, within the
        // first tier.
        const float base = height * (0.22f + tier * 0.22f);
        const float radius = height * (0.34f - tier * 0.08f);
        mesh.cone_y({0, base, 0}, radius, 0.0f, height * 0.38f, 7,
                    tier == 2 ? tips : shade(needles, 0.9f + tier * 0.08f));
    }
    return mesh;
}

MeshBuilder round_tree() {
    MeshBuilder mesh;
    mesh.cone_y({0, 0, 0}, 0.3f, 0.22f, 2.6f, 6, rgb(110, 76, 48));
    mesh.rock({0, 4.0f, 0}, {4.2f, 3.6f, 4.2f}, 0.12f, 11u, rgb(96, 168, 70));
    // A smaller lump set off to one side breaks the round outline of the crown.
    mesh.rock({0.9f, 3.2f, 0.4f}, {2.4f, 2.2f, 2.4f}, 0.15f, 12u, rgb(84, 150, 62));
    return mesh;
}

MeshBuilder boulder(glm::vec4 colour, unsigned seed) {
    MeshBuilder mesh;
    // The boulders share this size, so the seed alone gives each its own outline.
    mesh.rock({0, 0.7f, 0}, {2.6f, 1.8f, 2.2f}, 0.22f, seed, colour);
    return mesh;
}

MeshBuilder house(glm::vec4 walls, glm::vec4 roof, glm::vec4 trim, bool flat_roof) {
    MeshBuilder mesh;
    // The centre is half the height up, so the walls run from the ground to 3.2, where both kinds
    // of roof begin. The roofs overhang: the gabled one by 0.3 m on each side, the flat one by
    // 0.15.
    mesh.box({0, 1.6f, 0}, {6.0f, 3.2f, 5.0f}, walls);
    if (flat_roof)
        mesh.box({0, 3.35f, 0}, {6.3f, 0.3f, 5.3f}, roof);
    else
        mesh.extrude_x({{0, 3.2f, -2.8f}, {0, 5.2f, 0.0f}, {0, 3.2f, 2.8f}}, -3.3f, 3.3f, roof);
    // Door and windows on the front (+Z) and back.
    mesh.box({0.0f, 1.0f, 2.52f}, {1.0f, 2.0f, 0.06f}, trim);
    // Like the door, the windows reach from 2.49 to 2.55 while the wall ends at 2.5, so they are
    // sunk a little and no two surfaces share a plane.
    for (float z : {2.52f, -2.52f})
        for (float x : {-1.9f, 1.9f})
            mesh.box({x, 2.0f, z}, {1.0f, 0.9f, 0.06f}, rgb(150, 196, 226));
    return mesh;
}

MeshBuilder barrier() {
    MeshBuilder mesh;
    mesh.tapered_box({0, 0.5f, 0}, {4.0f, 1.0f, 0.7f}, 1.0f, 0.45f, rgb(226, 226, 222),
                     rgb(236, 236, 232));
    // The wall narrows from 0.7 to 0.315 deep. At the bands' lower edge, 0.51 up, it is about 0.50
    // deep, so bands 0.56 deep stand out about 3 cm on each side.
    for (int i = 0; i < 4; ++i)
        mesh.box({-1.5f + i * 1.0f, 0.62f, 0.0f}, {0.5f, 0.22f, 0.56f}, rgb(214, 44, 36));
    return mesh;
}

MeshBuilder cactus() {
    const glm::vec4 green = rgb(74, 140, 76);
    MeshBuilder mesh;
    mesh.cone_y({0, 0, 0}, 0.38f, 0.32f, 4.2f, 7, green);
    // Closes the column with a point; its radius and segment count match the column's top so the
    // edges meet.
    mesh.cone_y({0, 4.2f, 0}, 0.32f, 0.0f, 0.35f, 7, shade(green, 1.1f));
    for (float side : {-1.0f, 1.0f}) {
        const float y = side < 0 ? 1.6f : 2.3f;
        // The arm runs from 0.25 to 1.25 sideways, so its inner end is buried in the trunk. The
        // upright then rises from the arm's middle height.
        mesh.box({side * 0.75f, y, 0}, {1.0f, 0.4f, 0.4f}, green);
        mesh.cone_y({side * 1.1f, y, 0}, 0.22f, 0.2f, 1.3f, 6, green);
    }
    return mesh;
}

MeshBuilder dead_tree() {
    const glm::vec4 wood = rgb(118, 86, 62);
    MeshBuilder mesh;
    mesh.cone_y({0, 0, 0}, 0.32f, 0.14f, 4.5f, 5, wood);
    // With both scales at 1 this is a plain box. It spans -0.1 to 1.3 in x, so it grows out of the
    // trunk's middle.
    mesh.tapered_box({0.6f, 3.0f, 0}, {1.4f, 0.18f, 0.18f}, 1.0f, 1.0f, wood, wood);
    mesh.tapered_box({-0.5f, 3.7f, 0.2f}, {1.1f, 0.16f, 0.16f}, 1.0f, 1.0f, wood, wood);
    return mesh;
}

MeshBuilder mesa() {
    MeshBuilder mesh;
    mesh.cone_y({0, 0, 0}, 4.2f, 3.2f, 7.0f, 7, rgb(182, 92, 58));
    // Starts at the height and radius where the lower cone ends, with the same seven sides, so the
    // two join without a ledge.
    mesh.cone_y({0, 7.0f, 0}, 3.2f, 2.7f, 1.2f, 7, rgb(206, 122, 76));
    return mesh;
}

// Loose props a level stands on its road: one metre across, centred like the shape they stand in
// for (the level scales them to its size), so the collider and the look agree.
MeshBuilder traffic_cone() {
    const glm::vec4 orange = rgb(250, 112, 22);
    MeshBuilder mesh;
    // The pieces stack without gaps: the plate from -0.5 to -0.44, then bands up to -0.12, 0.1 and
    // 0.5. Each band starts with the radius the last one ended on, so a change to one needs its
    // neighbour changed too.
    mesh.box({0, -0.47f, 0}, {1.0f, 0.06f, 1.0f}, shade(orange, 0.8f));
    mesh.cone_y({0, -0.44f, 0}, 0.42f, 0.3f, 0.32f, 8, orange);
    mesh.cone_y({0, -0.12f, 0}, 0.3f, 0.2f, 0.22f, 8, rgb(240, 240, 236));
    mesh.cone_y({0, 0.1f, 0}, 0.2f, 0.06f, 0.4f, 8, orange);
    return mesh;
}

MeshBuilder crate() {
    const glm::vec4 boards = rgb(184, 136, 78);
    const glm::vec4 frame = rgb(126, 86, 46);
    MeshBuilder mesh;
    mesh.box({0, 0, 0}, {0.9f, 0.9f, 0.9f}, boards);
    // The frame's edges stand proud of the boards on every side.
    for (float a : {-0.45f, 0.45f})
        for (float b : {-0.45f, 0.45f}) {
            // The four sign pairs give one bar along each axis per turn, twelve edges in all. A
            // bar runs from 0.4 to 0.5 across, against 0.45 for the boards.
            mesh.box({a, 0, b}, {0.1f, 1.0f, 0.1f}, frame);
            mesh.box({0, a, b}, {1.0f, 0.1f, 0.1f}, frame);
            mesh.box({a, b, 0}, {0.1f, 0.1f, 1.0f}, frame);
        }
    return mesh;
}

MeshBuilder oil_barrel() {
    const glm::vec4 blue = rgb(40, 96, 168);
    MeshBuilder mesh;
    mesh.cone_y({0, -0.5f, 0}, 0.5f, 0.5f, 1.0f, 12, blue);
    // The hoops reach 2 cm past the barrel's side, and the lid below adds 2 cm on top, so they
    // show as edges of their own.
    for (float y : {-0.2f, 0.15f})
        mesh.cone_y({0, y, 0}, 0.52f, 0.52f, 0.06f, 12, shade(blue, 0.75f));
    mesh.cone_y({0, 0.5f, 0}, 0.46f, 0.46f, 0.02f, 12, rgb(200, 204, 210));
    return mesh;
}

struct PropRecipe {
    // Becomes the model's name and, through it, the file's name, so two entries with one name
    // would overwrite each other.
    const char* name;
    // A plain function pointer, so a lambda in the table can capture nothing; it fixes the
    // arguments of a shared recipe instead.
    MeshBuilder (*make)();
};

const PropRecipe kProps[] = {
    {"pine_tree", [] { return pine(rgb(46, 120, 66), rgb(104, 72, 46), rgb(60, 142, 78), 7.0f); }},
    {"round_tree", round_tree},
    {"rock", [] { return boulder(rgb(132, 132, 128), 3u); }},
    {"house", [] { return house(rgb(238, 228, 204), rgb(176, 62, 48), rgb(110, 76, 48), false); }},
    {"barrier", barrier},
    {"cactus", cactus},
    {"desert_rock", [] { return boulder(rgb(206, 160, 104), 5u); }},
    {"adobe_house",
     [] { return house(rgb(222, 174, 120), rgb(196, 148, 98), rgb(120, 80, 50), true); }},
    {"mesa_rock", mesa},
    {"dead_tree", dead_tree},
    {"canyon_boulder", [] { return boulder(rgb(170, 84, 56), 7u); }},
    {"snowy_pine", [] { return pine(rgb(40, 96, 72), rgb(96, 70, 50), rgb(240, 246, 252), 7.5f); }},
    {"snow_rock", [] { return boulder(rgb(196, 206, 220), 9u); }},
    {"chalet", [] { return house(rgb(150, 98, 62), rgb(236, 242, 248), rgb(70, 46, 30), false); }},
    {"traffic_cone", traffic_cone},
    {"crate", crate},
    {"oil_barrel", oil_barrel},
};

}  // namespace

Model car_model(const CarData& car, const std::string& name) {
    Model model;
    // With no name given, car 3 becomes "car_3".
    model.name = name.empty() ? "car_" + std::to_string(car.number) : name;
    add_part(model, kCarBody, glm::vec3(0.0f), car_body(car));
    // Wheel i takes the name at i, so the car's wheels must be listed front left, front right,
    // rear left, rear right. Each is a root part with its own position, beside the body rather
    // than under it.
    for (int i = 0; i < 4; ++i) {
        const WheelSettings& wheel = car.handling.wheels[i];
        add_part(model, kWheelParts[i], wheel.position, car_wheel(wheel, car.wheel_colour));
    }
    return model;
}

Model finish_arch_model(const EnvironmentData& environment) {
    const glm::vec3 opening = environment.finish_size;
    const glm::vec4 colour = colour_of(environment.finish_colour);
    const glm::vec4 white = rgb(246, 246, 242);
    const float post = 0.8f;
    MeshBuilder mesh;
    for (float side : {-1.0f, 1.0f}) {
        // Puts the post's inner side on the opening's edge: for an opening 12 wide, x is 6.4 and
        // the post's foot spans 6.0 to 6.8. The wider footing reaches 0.25 further in.
        const float x = side * (opening.x + post) * 0.5f;
        mesh.box({x, 0.3f, 0}, {post + 0.5f, 0.6f, post + 0.5f}, rgb(70, 70, 78));
        // Runs from the footing's top at 0.6 to the opening's height, so the opening must be
        // taller than 0.6.
        mesh.tapered_box({x, opening.y * 0.5f + 0.3f, 0}, {post, opening.y - 0.6f, post}, 0.8f,
                         0.8f, colour, colour);
    }
    const float span = opening.x + post * 2.0f;
    // The integer division rounds down to an even number, and at least 4. A span of 13.6 gives 16
    // squares of 0.85, so they fill the width exactly, and being even in number the two ends of a
    // row differ in colour.
    const int squares = std::max(4, static_cast<int>(span / 0.8f) / 2 * 2);
    const float cell = span / squares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i)
            mesh.box({-span * 0.5f + cell * (i + 0.5f), opening.y + 0.4f + row * cell, 0},
                     {cell, cell, 0.5f}, (i + row) % 2 ? white : rgb(26, 26, 30));
    mesh.box({0, opening.y + 0.4f + cell * 2.0f + 0.15f, 0}, {span + 0.2f, 0.3f, 0.7f}, colour);
    // The first row is centred 0.4 above the opening, so half a cell lower is its bottom edge,
    // where this rail's top meets it.
    mesh.box({0, opening.y + 0.4f - cell * 0.5f - 0.15f, 0}, {span + 0.2f, 0.3f, 0.7f}, colour);
    return single("finish_arch_" + std::to_string(environment.number), std::move(mesh));
}

Model checkpoint_gate_model() {
    // Posts for a 14 m road; the game stands the posts at a checkpoint's edges and stretches the
    // banner between them. The banner hangs high over the road, a thin sheet: the chase view passes
    // under it, and a view coming down from a jump slips past its edge.
    const glm::vec4 post = rgb(242, 242, 246);
    const glm::vec4 blue = rgb(26, 160, 230);
    const float banner_y = 8.1f;
    Model model;
    model.name = "checkpoint_gate";
    // A group with no mesh of its own; the posts and the banner hang from it as separate parts so
    // each can be moved alone.
    const int root = add_part(model, "checkpoint_gate", glm::vec3(0.0f), MeshBuilder{});
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder mesh;
        mesh.box({0, 0.15f, 0}, {0.9f, 0.3f, 0.9f}, rgb(60, 60, 68));
        // Starts on the foot block at 0.3 and ends at 8.6, just above the banner's top edge at
        // 8.5.
        mesh.cone_y({0, 0.3f, 0}, 0.3f, 0.22f, banner_y + 0.2f, 8, post);
        for (float y : {2.6f, 5.2f})
            mesh.box({0, y, 0}, {0.55f, 0.5f, 0.55f}, blue);
        add_part(model, side < 0 ? "post_left" : "post_right", {side * 7.0f, 0, 0}, std::move(mesh),
                 root);
    }
    // The mesh is centred on its own origin and the height is in the part, so stretching it in X
    // widens it evenly both ways.
    add_part(model, "banner", {0, banner_y, 0},
             striped_beam({0, 0, 0}, {14.0f, 0.8f, 0.08f}, 14, blue, rgb(250, 250, 250)), root);
    return model;
}

Model booster_pad_model() {
    MeshBuilder mesh;
    mesh.box({0, 0.06f, 0}, {1.0f, 0.12f, 1.0f}, rgb(40, 46, 58));
    // Chevrons pointing forward (+Z).
    for (int i = 0; i < 3; ++i) {
        // The chevrons sit at -0.3, 0 and 0.3. A tip is at z + 0.12 and its outer ends at z -
        // 0.08, so it leads towards +Z. Each is two mirrored quads 5 mm above the pad, clear of
        // its surface, and the inside point beneath them makes both halves face up.
        const float z = -0.3f + i * 0.3f;
        for (float side : {-1.0f, 1.0f})
            mesh.face({{0.0f, 0.125f, z + 0.12f},
                       {side * 0.34f, 0.125f, z - 0.08f},
                       {side * 0.34f, 0.125f, z - 0.16f},
                       {0.0f, 0.125f, z + 0.04f}},
                      {0, 0, z}, i == 1 ? rgb(255, 214, 40) : rgb(50, 226, 255));
    }
    // Edge strips from 0.44 to 0.5 out, rising to 0.14, so they stand 2 cm above the pad.
    for (float side : {-1.0f, 1.0f})
        mesh.box({side * 0.47f, 0.07f, 0}, {0.06f, 0.14f, 1.0f}, rgb(255, 140, 30));
    return single("booster_pad", std::move(mesh));
}

Model ramp_model() {
    MeshBuilder mesh;
    // Below the slope, which runs from the low edge at -Z to the high one at +Z. The origin would
    // not do: it lies in the deck's own plane, where the test for facing outward gives zero.
    const glm::vec3 inside{0, -0.25f, 0.25f};
    const float h = 0.5f;
    const glm::vec4 deck = rgb(236, 184, 44), side = rgb(60, 64, 74);
    mesh.face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, inside, deck);
    mesh.face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, inside, side);
    mesh.face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, inside, side);
    mesh.face({{h, -h, -h}, {h, -h, h}, {h, h, h}}, inside, side);
    mesh.face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, inside, side);
    return single("ramp", std::move(mesh));
}

// Each car goes in twice, in its own look and in the one for computer drivers. Since make_models
// names files after the models, names must differ across the whole list. A new prop needs just a
// row in `kProps`; another kind of model has to be added here.
std::vector<Model> make_all_models(const Content& content) {
    std::vector<Model> out;
    for (const auto& [number, car] : content.cars) {
        out.push_back(car_model(car));
        out.push_back(car_model(computer_car_look(car), computer_car_model_name(number)));
    }
    for (const auto& [number, environment] : content.environments)
        out.push_back(finish_arch_model(environment));
    out.push_back(checkpoint_gate_model());
    out.push_back(booster_pad_model());
    out.push_back(ramp_model());
    for (const PropRecipe& prop : kProps)
        out.push_back(single(prop.name, prop.make()));
    return out;
}

}  // namespace vk::models
