#include "tools/make_models/car_bodies.h"

#include <algorithm>
#include <cmath>

namespace vk::models {

namespace {

glm::vec4 colour_of(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

const glm::vec4 kTrim = rgb(34, 34, 40);
const glm::vec4 kHeadlight = rgb(255, 246, 206);
const glm::vec4 kTaillight = rgb(226, 28, 30);
const glm::vec4 kChrome = rgb(196, 200, 208);

glm::vec4 glass_of(const CarData& car) {
    return mix(rgb(78, 106, 138), colour_of(car.cabin_colour), 0.25f);
}

// Arches over the wheels; `flare` widens and raises them for the wide-bodied cars.
void wheel_arches(MeshBuilder& mesh, const CarData& car, float flare, glm::vec4 paint) {
    const float w = car.handling.body_size.x;
    for (const WheelSettings& wheel : car.handling.wheels) {
        const float top = wheel.position.y + wheel.radius;
        const float side = wheel.position.x < 0 ? -1.0f : 1.0f;
        mesh.tapered_box({side * (w * 0.5f - 0.1f), top + 0.05f, wheel.position.z},
                         {0.36f, 0.14f + flare, wheel.radius * (2.5f + flare)}, 1.0f, 0.7f, paint,
                         paint);
    }
}

// The wing on the boot, `lift` above the deck at the tail, on two posts `post` tall.
void rear_wing(MeshBuilder& mesh, float w, float deck, float tail_z, float lift, float post,
               glm::vec4 wing) {
    mesh.box({0, deck + lift, tail_z + 0.28f}, {w * 0.92f, 0.06f, 0.38f}, wing);
    for (float side : {-1.0f, 1.0f})
        mesh.box({side * w * 0.3f, deck + post * 0.5f, tail_z + 0.3f}, {0.06f, post, 0.12f}, wing);
}

// --- the coupe: cars 1 to 5 ---

MeshBuilder coupe_body(const CarData& car) {
    const glm::vec3 size = car.handling.body_size;
    const float w = size.x, h = size.y, l = size.z;
    const glm::vec4 paint = colour_of(car.body_colour);
    MeshBuilder mesh;
    // The hull, seen from the side: a low tail, a flat deck and a nose that drops to the bumper.
    // It is tucked in at the sides so the wheels stand out under their arches.
    const float half = w * 0.5f - 0.14f;
    mesh.extrude_x({{0, -h * 0.5f, -l * 0.5f + 0.12f},
                    {0, -h * 0.5f + h * 0.3f, -l * 0.5f},
                    {0, h * 0.5f, -l * 0.5f + 0.06f},
                    {0, h * 0.5f, l * 0.5f - l * 0.16f},
                    {0, h * 0.5f - h * 0.3f, l * 0.5f},
                    {0, -h * 0.5f + h * 0.12f, l * 0.5f - 0.04f},
                    {0, -h * 0.5f, l * 0.5f - 0.18f}},
                   -half, half, paint);
    // Cabin: glass all round under a roof in the cabin colour.
    const float cabin_h = std::clamp(h * 0.8f, 0.42f, 0.62f);
    mesh.tapered_box({0, h * 0.5f + cabin_h * 0.5f, -l * 0.08f}, {w * 0.8f, cabin_h, l * 0.44f},
                     0.82f, 0.66f, glass_of(car), colour_of(car.cabin_colour));
    wheel_arches(mesh, car, 0.0f, paint);
    // Lights, bumpers and a grille.
    for (float side : {-1.0f, 1.0f}) {
        mesh.box({side * (half - 0.25f), -h * 0.12f, l * 0.5f - 0.03f}, {0.34f, 0.12f, 0.08f},
                 kHeadlight);
        mesh.box({side * (half - 0.22f), h * 0.3f, -l * 0.5f + 0.05f}, {0.36f, 0.1f, 0.08f},
                 kTaillight);
    }
    mesh.box({0, -h * 0.12f, l * 0.5f - 0.02f}, {half * 0.9f, 0.1f, 0.06f}, kTrim);
    mesh.box({0, -h * 0.5f + 0.07f, l * 0.5f - 0.12f}, {w - 0.2f, 0.12f, 0.16f}, kTrim);
    mesh.box({0, -h * 0.5f + 0.07f, -l * 0.5f + 0.1f}, {w - 0.2f, 0.12f, 0.16f}, kTrim);
    if (car.spoiler)
        rear_wing(mesh, w, h * 0.5f, -l * 0.5f, 0.28f, 0.26f, colour_of(car.cabin_colour));
    return mesh;
}

// --- the buggy: a narrow open tub under a roll cage, its wheels out in the open ---

MeshBuilder buggy_body(const CarData& car) {
    const glm::vec3 size = car.handling.body_size;
    const float w = size.x, h = size.y, l = size.z;
    const glm::vec4 paint = colour_of(car.body_colour);
    const glm::vec4 cage = colour_of(car.cabin_colour);
    MeshBuilder mesh;
    // The tub: narrow, so all four wheels stand clear of it, with a nose that rakes up.
    const float half = w * 0.5f - 0.36f;
    mesh.extrude_x({{0, -h * 0.5f, -l * 0.5f + 0.3f},
                    {0, h * 0.5f, -l * 0.5f + 0.1f},
                    {0, h * 0.5f, l * 0.12f},
                    {0, h * 0.1f, l * 0.5f},
                    {0, -h * 0.5f, l * 0.5f - 0.3f}},
                   -half, half, paint);
    const float deck = h * 0.5f;
    // The open cockpit: a dark floor and a seat back.
    mesh.box({0, deck + 0.02f, -l * 0.06f}, {half * 1.7f, 0.04f, l * 0.3f}, kTrim);
    mesh.tapered_box({0, deck + 0.22f, -l * 0.2f}, {0.6f, 0.44f, 0.14f}, 0.9f, 1.0f, kTrim, kTrim);
    // The roll cage: a tall hoop behind the seat, a lower one at the dash, rails between them and
    // braces down to the tail.
    const float rear_z = -l * 0.25f, front_z = l * 0.1f, top = deck + 0.78f, cage_x = half - 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * cage_x;
        mesh.bar({x, deck, rear_z}, {x * 0.85f, top, rear_z}, 0.07f, cage);
        mesh.bar({x, deck, front_z}, {x * 0.8f, top - 0.1f, front_z - 0.1f}, 0.06f, cage);
        mesh.bar({x * 0.85f, top, rear_z}, {x * 0.8f, top - 0.1f, front_z - 0.1f}, 0.06f, cage);
        mesh.bar({x * 0.85f, top, rear_z}, {x * 0.7f, deck, -l * 0.5f + 0.2f}, 0.06f, cage);
    }
    mesh.bar({-cage_x * 0.85f, top, rear_z}, {cage_x * 0.85f, top, rear_z}, 0.07f, cage);
    mesh.bar({-cage_x * 0.8f, top - 0.1f, front_z - 0.1f},
             {cage_x * 0.8f, top - 0.1f, front_z - 0.1f}, 0.06f, cage);
    // The engine out in the air at the back, with its pipes.
    mesh.box({0, deck + 0.14f, -l * 0.38f}, {half * 1.4f, 0.28f, l * 0.16f}, kChrome);
    for (float side : {-1.0f, 1.0f})
        mesh.bar({side * 0.18f, deck + 0.1f, -l * 0.44f},
                 {side * 0.22f, deck + 0.02f, -l * 0.5f - 0.1f}, 0.08f, kTrim);
    // Mudguards over the wheels, and a bull bar with two lamps on the nose.
    for (const WheelSettings& wheel : car.handling.wheels)
        mesh.tapered_box(
            {wheel.position.x, wheel.position.y + wheel.radius + 0.06f, wheel.position.z},
            {0.3f, 0.05f, wheel.radius * 1.6f}, 1.0f, 0.8f, paint, paint);
    mesh.bar({-half, -h * 0.2f, l * 0.5f + 0.02f}, {half, -h * 0.2f, l * 0.5f + 0.02f}, 0.08f,
             kTrim);
    for (float side : {-1.0f, 1.0f}) {
        mesh.bar({side * half, -h * 0.2f, l * 0.5f + 0.02f},
                 {side * half * 0.9f, h * 0.3f, l * 0.5f - 0.2f}, 0.06f, kTrim);
        mesh.box({side * half * 0.55f, -h * 0.04f, l * 0.5f - 0.02f}, {0.22f, 0.16f, 0.08f},
                 kHeadlight);
        mesh.box({side * (half - 0.1f), h * 0.25f, -l * 0.5f + 0.14f}, {0.16f, 0.1f, 0.06f},
                 kTaillight);
    }
    return mesh;
}

// --- the muscle car: a long bonnet with a scoop, the cabin set far back under a fastback ---

MeshBuilder muscle_body(const CarData& car) {
    const glm::vec3 size = car.handling.body_size;
    const float w = size.x, h = size.y, l = size.z;
    const glm::vec4 paint = colour_of(car.body_colour);
    const glm::vec4 stripe = colour_of(car.cabin_colour);
    MeshBuilder mesh;
    // A square-shouldered hull with a blunt nose and a short tail.
    const float half = w * 0.5f - 0.1f;
    mesh.extrude_x({{0, -h * 0.5f, -l * 0.5f + 0.08f},
                    {0, h * 0.35f, -l * 0.5f},
                    {0, h * 0.5f, -l * 0.5f + 0.2f},
                    {0, h * 0.5f, l * 0.5f - 0.15f},
                    {0, h * 0.2f, l * 0.5f},
                    {0, -h * 0.5f, l * 0.5f - 0.08f}},
                   -half, half, paint);
    const float deck = h * 0.5f;
    // Fastback cabin: a short steep windscreen, a long sloping rear window down to the tail.
    const float roof = 0.46f;
    mesh.extrude_x({{0, deck, l * 0.06f},
                    {0, deck + roof, -l * 0.06f},
                    {0, deck + roof, -l * 0.2f},
                    {0, deck, -l * 0.42f}},
                   -w * 0.38f, w * 0.38f, glass_of(car));
    mesh.box({0, deck + roof + 0.01f, -l * 0.13f}, {w * 0.72f, 0.04f, l * 0.13f}, stripe);
    // Stripes over the bonnet and the boot, and the scoop between them on the bonnet.
    for (float side : {-1.0f, 1.0f}) {
        mesh.box({side * 0.22f, deck + 0.006f, l * 0.28f}, {0.16f, 0.012f, l * 0.42f}, stripe);
        mesh.box({side * 0.22f, deck + 0.006f, -l * 0.46f}, {0.16f, 0.012f, l * 0.06f}, stripe);
    }
    mesh.tapered_box({0, deck + 0.08f, l * 0.2f}, {0.56f, 0.16f, l * 0.2f}, 0.85f, 0.7f, paint,
                     kTrim);
    // Flared arches and a ducktail lip.
    wheel_arches(mesh, car, 0.06f, paint);
    mesh.tapered_box({0, deck + 0.05f, -l * 0.5f + 0.1f}, {w * 0.86f, 0.1f, 0.2f}, 1.0f, 0.6f,
                     paint, paint);
    // Chrome bumpers, round-eyed lamps in a dark grille, wide tail lights, twin pipes.
    mesh.box({0, -h * 0.32f, l * 0.5f + 0.02f}, {w - 0.1f, 0.1f, 0.1f}, kChrome);
    mesh.box({0, -h * 0.32f, -l * 0.5f + 0.02f}, {w - 0.1f, 0.1f, 0.1f}, kChrome);
    mesh.box({0, h * 0.05f, l * 0.5f - 0.02f}, {w * 0.7f, 0.2f, 0.06f}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        for (float x : {0.55f, 0.75f})
            mesh.box({side * x, h * 0.05f, l * 0.5f}, {0.14f, 0.14f, 0.06f}, kHeadlight);
        mesh.box({side * (half - 0.3f), h * 0.2f, -l * 0.5f + 0.02f}, {0.5f, 0.12f, 0.06f},
                 kTaillight);
        mesh.bar({side * 0.45f, -h * 0.42f, -l * 0.5f + 0.2f},
                 {side * 0.45f, -h * 0.42f, -l * 0.5f - 0.08f}, 0.1f, kChrome);
    }
    if (car.spoiler) rear_wing(mesh, w, deck, -l * 0.5f, 0.28f, 0.26f, stripe);
    return mesh;
}

// --- the wedge: a knife-edge nose rising to a high tail, a low canopy well forward ---

MeshBuilder wedge_body(const CarData& car) {
    const glm::vec3 size = car.handling.body_size;
    const float w = size.x, h = size.y, l = size.z;
    const glm::vec4 paint = colour_of(car.body_colour);
    const glm::vec4 accent = colour_of(car.cabin_colour);
    MeshBuilder mesh;
    const float half = w * 0.5f - 0.1f;
    const float nose_y = -h * 0.5f + 0.1f, tail_z = -l * 0.5f + 0.2f;
    // The deck's height along the car: one straight rise from the nose to the tail.
    const auto deck_at = [&](float z) {
        return nose_y + (h * 0.5f - nose_y) * (l * 0.5f - z) / (l * 0.5f - tail_z);
    };
    mesh.extrude_x({{0, -h * 0.5f, l * 0.5f - 0.12f},
                    {0, nose_y, l * 0.5f},
                    {0, h * 0.5f, tail_z},
                    {0, h * 0.5f - 0.1f, -l * 0.5f},
                    {0, -h * 0.5f, -l * 0.5f + 0.05f}},
                   -half, half, paint);
    // The canopy: a low bubble sitting forward, its glass tinted by the accent colour.
    const float canopy_top = h * 0.5f + 0.36f;
    mesh.extrude_x({{0, deck_at(l * 0.22f), l * 0.22f},
                    {0, canopy_top, l * 0.02f},
                    {0, canopy_top, -l * 0.1f},
                    {0, deck_at(-l * 0.28f), -l * 0.28f}},
                   -w * 0.34f, w * 0.34f, glass_of(car));
    mesh.box({0, canopy_top + 0.01f, -l * 0.04f}, {w * 0.5f, 0.03f, l * 0.1f}, accent);
    // Air intakes on the flanks behind the doors and an accent line down each side.
    for (float side : {-1.0f, 1.0f}) {
        mesh.box({side * (half + 0.01f), -h * 0.05f, -l * 0.16f}, {0.04f, h * 0.4f, l * 0.16f},
                 kTrim);
        mesh.box({side * (half + 0.012f), -h * 0.32f, l * 0.05f}, {0.03f, 0.05f, l * 0.7f}, accent);
    }
    wheel_arches(mesh, car, -0.04f, paint);
    // A slim light bar across the nose, a full-width one across the tail, and diffuser fins.
    mesh.box({0, nose_y + 0.03f, l * 0.5f - 0.06f}, {w * 0.7f, 0.04f, 0.08f}, kHeadlight);
    mesh.box({0, h * 0.5f - 0.12f, -l * 0.5f + 0.02f}, {w - 0.3f, 0.06f, 0.06f}, kTaillight);
    for (float x : {-0.5f, -0.17f, 0.17f, 0.5f})
        mesh.box({x, -h * 0.32f, -l * 0.5f + 0.06f}, {0.04f, h * 0.36f, 0.2f}, kTrim);
    if (car.spoiler) rear_wing(mesh, w, h * 0.5f, -l * 0.5f, 0.42f, 0.4f, accent);
    return mesh;
}

}  // namespace

BodyStyle body_style_of(int car_number) {
    switch (car_number) {
        case 6:
            return BodyStyle::Buggy;
        case 7:
            return BodyStyle::Muscle;
        case 8:
            return BodyStyle::Wedge;
        default:
            return BodyStyle::Coupe;
    }
}

MeshBuilder car_body(const CarData& car) {
    switch (body_style_of(car.number)) {
        case BodyStyle::Buggy:
            return buggy_body(car);
        case BodyStyle::Muscle:
            return muscle_body(car);
        case BodyStyle::Wedge:
            return wedge_body(car);
        case BodyStyle::Coupe:
            break;
    }
    return coupe_body(car);
}

// A tyre with its rim on the outer side (-X for the left wheels).
MeshBuilder car_wheel(const WheelSettings& wheel, Color tyre_colour) {
    const glm::vec4 tyre = colour_of(tyre_colour);
    const bool light_tyre = tyre.r + tyre.g + tyre.b > 1.2f;
    const glm::vec4 rim = light_tyre ? rgb(58, 58, 64) : rgb(200, 202, 210);
    const float outer = wheel.position.x < 0 ? -1.0f : 1.0f;
    const float r = wheel.radius, width = 0.3f;
    MeshBuilder mesh;
    mesh.cylinder_x({0, 0, 0}, r, width, 12, tyre, shade(tyre, 0.8f));
    mesh.cylinder_x({outer * (width * 0.5f + 0.01f), 0, 0}, r * 0.64f, 0.03f, 10, rim, rim);
    // Spokes make the turning read.
    for (int i = 0; i < 3; ++i) {
        const float a = 3.14159265f * i / 3.0f;
        const glm::vec3 along{0.0f, std::sin(a), std::cos(a)};
        const glm::vec3 across{0.0f, std::cos(a), -std::sin(a)};
        const glm::vec3 c{outer * (width * 0.5f + 0.03f), 0, 0};
        const glm::vec3 x{outer * 0.012f, 0, 0};
        const float reach = r * 0.6f, thick = r * 0.09f;
        mesh.face({c - along * reach - across * thick + x, c + along * reach - across * thick + x,
                   c + along * reach + across * thick + x, c - along * reach + across * thick + x},
                  c - x * 3.0f, shade(rim, 0.6f));
    }
    mesh.cylinder_x({outer * (width * 0.5f + 0.04f), 0, 0}, r * 0.16f, 0.03f, 6, shade(rim, 0.5f),
                    shade(rim, 0.5f));
    return mesh;
}

}  // namespace vk::models
