/*
 * Paints the track and ground textures from formulas, so no image files are read. A picture is a
 * function from (u, v) on the unit square to a colour, built from tiling noise, soft steps and
 * colour mixes, and a static table pairs it with a name and size. Asking for a texture by name
 * looks up that table, samples the function once per pixel into RGBA bytes, and the PNG path hands
 * those bytes to stb_image_write. The painters keep no state, so the same name and size give the
 * same pixels on each call.
 */
#include "tools/make_textures/texture_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <stb_image_write.h>

namespace vk::textures {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

float fract(float x) {
    return x - std::floor(x);
}

// An S-shaped step from 0 at edge0 to 1 at edge1. The edges may be given in falling order to get a
// falling step, as the arrow painters do: smooth(0.30, 0.27, 0.28) has t = 0.67 and gives about
// 0.74. They must differ, since their difference is the divisor.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A fixed pseudo-random value in 0..1 for a lattice point; `seed` picks another field.
float lattice(int x, int y, int period, uint32_t seed) {
    // The second modulo brings negatives into range: with period 4, x = -1 becomes 3. It also
    // makes x = period the same point as 0, which is what lets the noise tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // The hash stays in unsigned arithmetic, where overflow wraps by definition; the same products
    // in int would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise that tiles on the unit square, `period` cells across.
float noise(float u, float v, int period, uint32_t seed) {
    const float fx = u * period, fy = v * period;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Easing the fractions flattens the slope at lattice points, so cell borders don't show as
    // creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A few octaves from `period` cells up, 0..1.
float layered(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    // Doubling keeps the period a whole number, so the finer octaves tile too. Octave i reads
    // field seed + i, so layers whose seed ranges overlap share noise.
    for (int i = 0; i < octaves; ++i, period *= 2, amplitude *= 0.5f) {
        sum += noise(u, v, period, seed + i) * amplitude;
        total += amplitude;
    }
    // Dividing by the weights used keeps the range at 0..1 for any positive octave count; three
    // octaves add up to 0.875.
    return sum / total;
}

// --- the pictures, as colour at (u, v); v = 0 is the picture's bottom edge ---

Rgb asphalt(float u, float v) {
    const float grain = layered(u, v, 64, 2, 1) - 0.5f;
    const float patches = layered(u, v, 4, 3, 7) - 0.5f;
    // Both noises are centred on zero, so brightness moves between about 0.8 and 1.2 of the base
    // grey.
    Rgb c = scaled({0.31f, 0.32f, 0.34f}, 1.0f + grain * 0.22f + patches * 0.18f);
    const Rgb paint{0.93f, 0.93f, 0.90f};
    // A solid line inside each edge, a dashed one down the middle.
    const float edge = std::min(u, 1.0f - u);
    if (edge > 0.035f && edge < 0.065f) c = mix(c, paint, 0.92f);
    if (std::abs(u - 0.5f) < 0.012f && v < 0.5f) c = mix(c, paint, 0.85f);
    return c;
}

// Red and white blocks along v, bevelled darker towards the sides.
Rgb kerb(float u, float v) {
    const Rgb red{0.80f, 0.13f, 0.12f}, white{0.95f, 0.95f, 0.95f};
    const Rgb c = v < 0.5f ? red : white;
    const float bevel = 0.82f + 0.18f * smooth(0.0f, 0.18f, std::min(u, 1.0f - u));
    return scaled(c, bevel * (0.96f + 0.08f * noise(u, v, 16, 3)));
}

// A steel barrier: two grooves along it, and a red and white band along its top.
Rgb rail(float u, float v) {
    Rgb c = scaled({0.74f, 0.76f, 0.79f}, 0.94f + 0.1f * layered(u, v, 16, 2, 5));
    for (float groove : {0.34f, 0.62f})
        if (std::abs(v - groove) < 0.05f) c = scaled(c, 0.62f);
    // Replaces the shaded steel outright, so the band carries no noise. Doubling u gives two red
    // and white pairs per tile.
    if (v > 0.84f) c = fract(u * 2.0f) < 0.5f ? Rgb{0.82f, 0.14f, 0.12f} : Rgb{0.95f, 0.95f, 0.95f};
    return c;
}

// Dark chevrons on a light face, tips towards v = 0: the way up the ramp.
Rgb ramp_chevrons(float u, float v) {
    // Moving away from the centre line delays the band: it is dark from v = 0 to 0.3 at u = 0.5,
    // but from 0.4 to 0.7 at u = 0, which draws the V.
    const float band = fract(v - std::abs(u - 0.5f) * 0.8f);
    const float dark = smooth(0.30f, 0.27f, band) * smooth(0.0f, 0.03f, band);
    const Rgb face = scaled({0.97f, 0.96f, 0.94f}, 0.95f + 0.08f * noise(u, v, 16, 11));
    Rgb c = mix(face, {0.12f, 0.12f, 0.14f}, dark);
    if (std::min(u, 1.0f - u) < 0.04f) c = {0.14f, 0.14f, 0.16f};
    return c;
}

// Two glowing arrows a tile on a deep blue pad, tips towards v = 0.
Rgb booster_arrows(float u, float v) {
    const float band = fract(2.0f * (v - std::abs(u - 0.5f) * 0.9f));
    const float core = smooth(0.34f, 0.30f, band) * smooth(0.0f, 0.04f, band);
    // Distance is measured to the nearer end of the band, so the glow runs on unbroken where fract
    // jumps from 1 to 0.
    const float glow = std::exp(-std::min(band, 1.0f - band) * 6.0f) * 0.35f;
    Rgb c = mix({0.04f, 0.10f, 0.26f}, {0.20f, 0.75f, 1.0f}, glow);
    c = mix(c, {0.75f, 0.98f, 1.0f}, core);
    if (std::min(u, 1.0f - u) < 0.05f) c = {0.98f, 0.80f, 0.10f};
    return c;
}

Rgb meadow(float u, float v) {
    const float clumps = layered(u, v, 4, 3, 21);
    const float blades = noise(u, v, 128, 22);
    Rgb c = mix({0.22f, 0.42f, 0.14f}, {0.40f, 0.60f, 0.22f}, clumps);
    c = scaled(c, 0.88f + 0.24f * blades);
    if (layered(u, v, 8, 2, 23) > 0.72f) c = mix(c, {0.55f, 0.50f, 0.28f}, 0.35f);  // dry patches
    return c;
}

Rgb sand(float u, float v) {
    const float warp = layered(u, v, 4, 2, 31);
    // Twelve whole waves fit in v, so the ripples meet at the tile's edge; a fractional count
    // would leave a seam. The warp tiles as well and only bends them.
    const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp * 3.0f) * 6.2831853f);
    Rgb c = mix({0.74f, 0.56f, 0.34f}, {0.86f, 0.68f, 0.44f}, layered(u, v, 4, 3, 32));
    c = scaled(c, 0.92f + 0.1f * ripple + 0.06f * (noise(u, v, 128, 33) - 0.5f));
    return c;
}

Rgb canyon_rock(float u, float v) {
    const float warp = layered(u, v, 4, 3, 41);
    const float strata = 0.5f + 0.5f * std::sin((v * 6.0f + warp * 1.5f) * 6.2831853f);
    Rgb c = mix({0.52f, 0.26f, 0.16f}, {0.72f, 0.42f, 0.28f}, strata);
    c = scaled(c, 0.85f + 0.3f * layered(u, v, 16, 3, 42));
    // Noise close to its middle value traces thin contour lines, which serve as cracks; a larger
    // threshold below widens them.
    const float crack = std::abs(layered(u, v, 8, 2, 43) - 0.5f);
    if (crack < 0.015f) c = scaled(c, 0.7f);
    return c;
}

// Soft and a little blue, never paper white: the HUD and the road stay readable over it.
Rgb snow(float u, float v) {
    const float drifts = layered(u, v, 4, 3, 51);
    Rgb c = mix({0.58f, 0.63f, 0.72f}, {0.70f, 0.73f, 0.80f}, drifts);
    return scaled(c, 0.97f + 0.05f * noise(u, v, 128, 52));
}

// The order here is the order of texture_list(), and names must be unique because lookup stops at
// the first match.
const std::vector<std::pair<TextureArt, std::function<Rgb(float, float)>>>& recipes() {
    static const std::vector<std::pair<TextureArt, std::function<Rgb(float, float)>>> list = {
        {{"asphalt", 256}, asphalt},
        {{"kerb", 64}, kerb},
        {{"rail", 128}, rail},
        {{"ramp_chevrons", 128}, ramp_chevrons},
        {{"booster_arrows", 128}, booster_arrows},
        {{"ground_1", 256}, meadow},
        {{"ground_2", 256}, sand},
        {{"ground_3", 256}, canyon_rock},
        {{"ground_4", 256}, snow},
    };
    return list;
}

// Clamps before scaling, so an overbright 1.1 becomes 255 instead of wrapping round; 0.5 rounds to
// 128.
uint8_t byte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

const std::vector<TextureArt>& texture_list() {
    static const std::vector<TextureArt> list = [] {
        std::vector<TextureArt> arts;
        for (const auto& [art, paint] : recipes())
            arts.push_back(art);
        return arts;
    }();
    return list;
}

// Renders at the size passed in, not the one in the table. An unknown name gives an empty vector.
std::vector<uint8_t> texture_rgba(const std::string& name, int size) {
    for (const auto& [art, paint] : recipes()) {
        if (art.name != name) continue;
        std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = (x + 0.5f) / size;
                // Samples pixel centres and flips v, because row 0 is the top of the image: at
                // size 64 the first row has v = 0.992.
                const float v = 1.0f - (y + 0.5f) / size;
                const Rgb c = paint(u, v);
                uint8_t* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
                out[0] = byte(c.r);
                out[1] = byte(c.g);
                out[2] = byte(c.b);
                out[3] = 255;
            }
        return pixels;
    }
    return {};
}

std::vector<uint8_t> texture_png(const TextureArt& art) {
    const std::vector<uint8_t> pixels = texture_rgba(art.name, art.size);
    std::vector<uint8_t> png;
    // An unknown name ends here with an empty result, before the encoder is called.
    if (pixels.empty()) return png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The lambda captures nothing so that it can convert to the C callback; the output
            // vector arrives through context instead.
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* begin = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &png, art.size, art.size, 4, pixels.data(), art.size * 4);
    return png;
}

}  // namespace vk::textures
