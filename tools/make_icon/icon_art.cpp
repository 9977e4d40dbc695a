/*
 * Draws one fixed picture in two formats from a single ordered list of flat shapes, measured in
 * canvas units from 0 to 256. The SVG side prints the shapes as text and leaves painting and
 * corner clipping to the viewer. The raster side does that work itself: it tests sample points
 * against the tile and the shapes, averages them into RGBA pixels, and the PNG step encodes those.
 */
#include "tools/make_icon/icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <stb_image_write.h>

namespace vk::icon {

namespace {

struct Colour {
    uint8_t r, g, b;
};

struct Point {
    float x, y;
};

// One flat shape on the 256×256 canvas: a polygon, or a circle when radius > 0.
struct Shape {
    Colour fill;
    std::vector<Point> points;
    Point centre{};
    // Left at 0 for polygons; inside() and icon_svg() both choose by it, so a circle needs a
    // positive radius and its points stay empty.
    float radius = 0.0f;
};

// icon_svg() has the same 48 written out as rx in its text, so change both together or the SVG and
// PNG corners part.
constexpr float kCorner = 48.0f;  // the tile's rounded corners

// List order is paint order: a later shape covers an earlier one, so the window must follow the
// cabin.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> list = {
        // Evening sky in two bands, a low sun.
        {{0x2b, 0x3a, 0x8c}, {{0, 0}, {256, 0}, {256, 120}, {0, 120}}},
        {{0xf2, 0x6b, 0x3a}, {{0, 120}, {256, 120}, {256, 256}, {0, 256}}},
        {{0xff, 0xd1, 0x4a}, {}, {62, 112}, 30.0f},
        // Hills, the road, and a ramp on the left whose lip the car has just left.
        {{0x3b, 0x2a, 0x5c},
         {{0, 170}, {60, 146}, {120, 164}, {190, 136}, {256, 156}, {256, 256}, {0, 256}}},
        {{0x22, 0x22, 0x2e}, {{0, 206}, {256, 206}, {256, 256}, {0, 256}}},
        {{0x5a, 0x5a, 0x6e}, {{8, 206}, {112, 150}, {126, 150}, {126, 206}}},
        {{0xff, 0xd1, 0x4a}, {{40, 198}, {70, 182}, {76, 190}, {46, 206}}},
        {{0xff, 0xd1, 0x4a}, {{80, 176}, {108, 161}, {114, 169}, {86, 184}}},
        {{0xff, 0xd1, 0x4a}, {{156, 226}, {192, 226}, {192, 234}, {156, 234}}},
        {{0xff, 0xd1, 0x4a}, {{214, 226}, {250, 226}, {250, 234}, {214, 234}}},
        // The car in the air, nose up: body, cabin, window, wheels.
        {{0xe8, 0x2a, 0x3c},
         {{110, 112}, {190, 76}, {206, 90}, {212, 106}, {132, 142}, {116, 138}}},
        {{0xe8, 0x2a, 0x3c}, {{140, 100}, {156, 76}, {182, 66}, {192, 80}}},
        {{0xa8, 0xd8, 0xf0}, {{150, 96}, {160, 80}, {178, 73}, {184, 82}}},
        {{0x15, 0x15, 0x1c}, {}, {136, 136}, 14.0f},
        {{0x15, 0x15, 0x1c}, {}, {196, 108}, 14.0f},
        {{0xc8, 0xc8, 0xd0}, {}, {136, 136}, 6.0f},
        {{0xc8, 0xc8, 0xd0}, {}, {196, 108}, 6.0f},
    };
    return list;
}

bool inside_tile(float x, float y) {
    // A rounded square: outside only near the corners.
    const float cx = std::clamp(x, kCorner, 256.0f - kCorner);
    // Clamping gives the nearest point of the inner square from 48 to 208. For (0, 0) that is (48,
    // 48), and 2304 + 2304 = 4608 is over 48 * 48 = 2304: outside. For (128, 2) it is (128, 48),
    // and 46 * 46 = 2116: inside.
    const float cy = std::clamp(y, kCorner, 256.0f - kCorner);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCorner * kCorner;
}

bool inside(const Shape& shape, float x, float y) {
    if (shape.radius > 0.0f) {
        const float dx = x - shape.centre.x, dy = y - shape.centre.y;
        return dx * dx + dy * dy <= shape.radius * shape.radius;
    }
    bool in = false;  // even-odd rule
    const auto& p = shape.points;
    // j trails i by one and starts at the last point, which closes the polygon. The first
    // condition holds only for edges that cross height y, so level edges are skipped and the
    // division never meets zero.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

std::string icon_svg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <clipPath id=\"tile\"><rect width=\"256\" height=\"256\" rx=\"48\"/></clipPath>\n"
        "  <g clip-path=\"url(#tile)\">\n";
    char number[32];
    for (const Shape& shape : shapes()) {
        if (shape.radius > 0.0f) {
            std::snprintf(number, sizeof number, "%g", shape.centre.x);
            svg += "    <circle cx=\"" + std::string(number);
            std::snprintf(number, sizeof number, "%g", shape.centre.y);
            svg += "\" cy=\"" + std::string(number);
            std::snprintf(number, sizeof number, "%g", shape.radius);
            svg += "\" r=\"" + std::string(number) + "\" fill=\"" + hex(shape.fill) + "\"/>\n";
            continue;
        }
        svg += "    <polygon points=\"";
        for (size_t i = 0; i < shape.points.size(); ++i) {
            std::snprintf(number, sizeof number, "%s%g,%g", i ? " " : "", shape.points[i].x,
                          shape.points[i].y);
            svg += number;
        }
        svg += "\" fill=\"" + hex(shape.fill) + "\"/>\n";
    }
    svg += "  </g>\n</svg>\n";
    return svg;
}

std::vector<uint8_t> icon_rgba(int size) {
    constexpr int kSamples = 4;  // 4×4 samples a pixel for smooth edges
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const float scale = 256.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middles of a 4×4 grid: at size 256, pixel 0 is tested at
                    // 0.125, 0.375, 0.625 and 0.875.
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) * scale;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) * scale;
                    if (!inside_tile(x, y)) continue;
                    const Colour* colour = nullptr;
                    // No early exit: the last shape that holds the point wins, just as the SVG
                    // paints it on top.
                    for (const Shape& shape : shapes())
                        if (inside(shape, x, y)) colour = &shape.fill;
                    if (!colour) continue;
                    r += colour->r, g += colour->g, b += colour->b, covered += 1;
                }
            uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            // Colour is averaged over the covered samples alone, so edge pixels fade by alpha
            // without darkening. With 8 of 16 covered, the colour keeps its full strength and
            // alpha is lround(127.5) = 128. With none covered, the division is skipped and the
            // pixel stays all zero.
            if (covered > 0) {
                out[0] = static_cast<uint8_t>(std::lround(r / covered));
                out[1] = static_cast<uint8_t>(std::lround(g / covered));
                out[2] = static_cast<uint8_t>(std::lround(b / covered));
            }
            out[3] = static_cast<uint8_t>(std::lround(255.0f * covered / (kSamples * kSamples)));
        }
    return pixels;
}

std::vector<uint8_t> icon_png() {
    const std::vector<uint8_t> pixels = icon_rgba(kPngSize);
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The writer hands over encoded bytes through this callback; appending keeps them in
            // order however many calls it makes.
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* begin = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &png, kPngSize, kPngSize, 4, pixels.data(), kPngSize * 4);
    return png;
}

}  // namespace vk::icon
