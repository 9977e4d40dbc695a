// The scene's shaders: lit surfaces (sun, soft sky ambient, shadows, fog, hit flash, dissolve),
// the shadow map's depth pass and the sky.
#pragma once

namespace vk::shaders {

// The lit shaders are built in variants (see lit_programs.h): the version line and the switches
// SHADOWS, DISSOLVE, TEXTURED and FOG_MODE (0 off, 1 linear, 2 exponential, 3 exponential
// squared), and SHADOW_TAPS (1 or 4), go in front of these.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;          // a model's vertex colour; white for shapes
layout(location = 4) in mat4 a_model;          // per instance, when drawn instanced
layout(location = 8) in mat3 a_normal_matrix;  // per instance, when drawn instanced
uniform int u_instanced;                       // 0: one copy, placed by the uniforms below
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec4 u_uv_transform;  // xy: tiling, zw: offset
out vec3 v_normal;
out vec4 v_color;
#if TEXTURED
out vec2 v_uv;
#endif
#if SHADOWS
out vec3 v_shadow;  // where the point falls on the sun's map, 0..1 each way and in depth
#endif
#if DISSOLVE
out vec3 v_object;
#endif
#if FOG_MODE != 0
out vec3 v_world;
#endif
void main() {
    vec4 world = (u_instanced != 0 ? a_model : u_model) * vec4(a_position, 1.0);
    v_normal = (u_instanced != 0 ? a_normal_matrix : u_normal_matrix) * a_normal;
    v_color = a_color;
#if TEXTURED
    v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
#endif
#if SHADOWS
    // The sun's projection is orthographic (w is 1), so the map position is linear across a
    // triangle and can be worked out here once instead of per fragment.
    v_shadow = (u_light_matrix * world).xyz * 0.5 + 0.5;
#endif
#if DISSOLVE
    v_object = a_position;
#endif
#if FOG_MODE != 0
    v_world = world.xyz;
#endif
    gl_Position = u_view_projection * world;
}
)";

// Shades one lit fragment in an order that matters: the dissolve cut comes before the texture and
// shadow lookups, and fog comes last, so it also covers the hit flash and the glowing dissolve
// edge. The varyings must stay under the same switches as in kLitVertex. u_light_direction is not
// normalised here, so it must have length 1. Points beside or beyond the sun's map count as lit,
// and the 0.001 taken off the depth helps keep a surface from shadowing itself. With linear fog
// from 10 to 50, a fragment 20 away keeps (50 - 20) / 40 = 0.75 of its colour.
inline constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec4 v_color;
#if TEXTURED
in vec2 v_uv;
#endif
#if SHADOWS
in vec3 v_shadow;
#endif
#if DISSOLVE
in vec3 v_object;
#endif
#if FOG_MODE != 0
in vec3 v_world;
#endif
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
uniform vec3 u_light_direction;  // the way the light travels
uniform vec3 u_light_color;      // colour times intensity
uniform float u_shadow_strength;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
uniform vec3 u_fog;              // start, end, density
uniform vec3 u_fog_color;
uniform float u_brightness;      // hit flash: 0 normal
uniform float u_dissolve;        // 0 solid .. 1 gone
out vec4 frag_color;

#if DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float value_noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

#if SHADOWS
float sunlit() {
    vec3 p = v_shadow;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW_TAPS == 1
    // One filtered tap is already a 2x2 comparison: enough where every fragment costs CPU time.
    return texture(u_shadow_map, vec3(p.xy, p.z - 0.001));
#else
    // Four filtered taps: soft edges for little work.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(i % 2 == 0 ? -0.5 : 0.5, i < 2 ? -0.5 : 0.5) * u_shadow_texel;
        sum += texture(u_shadow_map, vec3(p.xy + offset, p.z - 0.001));
    }
    return sum * 0.25;
#endif
}
#endif

void main() {
#if DISSOLVE
    float grain = value_noise(v_object * 7.0) * 0.7 + value_noise(v_object * 19.0) * 0.3;
    if (grain < u_dissolve) discard;
#endif
#if TEXTURED
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
#else
    vec4 base = u_color * v_color;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_light_direction), 0.0);
#if SHADOWS
    // A face turned from the sun gets none of it: no shadow to look up.
    float light = diffuse > 0.0 ? mix(1.0, sunlit(), u_shadow_strength) : 1.0;
#else
    float light = 1.0;
#endif
    // Sky above, bounce below: faces turned up read lighter, so low-poly shapes keep their form.
    vec3 ambient = u_ambient * mix(0.65, 1.15, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + u_light_color * diffuse * light);
    color += base.rgb * u_brightness * 0.6 + vec3(u_brightness * 0.12);
#if DISSOLVE
    float edge = 1.0 - smoothstep(0.0, 0.06, grain - u_dissolve);
    color = mix(color, vec3(1.0, 0.55, 0.15) * 2.0, edge);
#endif

#if FOG_MODE != 0
    float distance = length(v_world - u_camera_position);
#if FOG_MODE == 1
    float span = u_fog.y - u_fog.x;
    float visibility =
        span > 0.0 ? (u_fog.y - distance) / span : (distance < u_fog.y ? 1.0 : 0.0);
#elif FOG_MODE == 2
    float visibility = exp(-u_fog.z * distance);
#else
    float d = u_fog.z * distance;
    float visibility = exp(-d * d);
#endif
    color = mix(u_fog_color, color, clamp(visibility, 0.0, 1.0));
#endif
    frag_color = vec4(color, base.a);
}
)";

// Places a vertex as the sun sees it, with the same model choice and u_light_matrix product as
// kLitVertex. Both passes need the same matrix, or the depth stored here will not match the depth
// the lit pass compares. A point at clip (0.5, -0.5, 0) lands on the map at (0.75, 0.25) with
// depth 0.5, which is what the lit shader's * 0.5 + 0.5 gives back. The attribute locations also
// match the lit ones, so one vertex layout can serve both; a_model is a mat4 and takes locations 4
// to 7. The version line is part of this text, unlike the lit shaders.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;  // per instance, when drawn instanced
uniform int u_instanced;               // 0: one copy, placed by u_model
uniform mat4 u_model;
uniform mat4 u_light_matrix;
void main() {
    gl_Position = u_light_matrix * (u_instanced != 0 ? a_model : u_model) * vec4(a_position, 1.0);
}
)";

// Empty because the pass needs no colour: the depth comes from gl_Position and is written by the
// fixed depth stage after this runs. With no discard and no write to gl_FragDepth, the driver is
// free to test depth before running the shader, which keeps the pass cheap. Adding either would
// give that up.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A view's projection keeps w the same all across its near plane and all across its far one, so
// the view ray (far point less near point) is linear across the screen: it is found per vertex
// and the fragments only normalise it.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
out vec3 v_ray;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
    vec4 near = u_inverse_view_projection * vec4(p, -1.0, 1.0);
    v_ray = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_top_color;
uniform vec3 u_horizon_color;
uniform vec3 u_bottom_color;
uniform vec3 u_sun_direction;  // towards the sun
uniform vec3 u_sun_color;
uniform vec2 u_rotation;       // cosine and sine of the turn about +Y
uniform float u_clouds;        // 0 clear .. 1 overcast
uniform float u_fog_amount;    // 0 no fog; 1 the horizon melts into the fog colour
uniform vec3 u_fog_color;
uniform sampler2D u_cloud_noise;
out vec4 frag_color;

void main() {
    vec3 dir = normalize(v_ray);
    float h = dir.y;
    // sqrt for the half power; the sun's glow squared four times: cheaper than pow per pixel.
    vec3 color = h > 0.0 ? mix(u_horizon_color, u_top_color, pow(h, 0.6))
                         : mix(u_horizon_color, u_bottom_color, sqrt(-h));
    float sun = max(dot(dir, u_sun_direction), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    color += u_sun_color * (smoothstep(0.9994, 0.9997, sun) * 1.5 + glow * 0.25);
    if (h > 0.0 && u_clouds > 0.0) {
        vec3 d = vec3(u_rotation.x * dir.x + u_rotation.y * dir.z, dir.y,
                      -u_rotation.y * dir.x + u_rotation.x * dir.z);
        vec2 uv = d.xz / (d.y + 0.12) * 0.35;
        // The top mipmap level only: above where the clouds fade out at the horizon a texel spans
        // a pixel or more, and no level has to be picked per pixel.
        float n = textureLod(u_cloud_noise, uv, 0.0).r * 0.65 +
                  textureLod(u_cloud_noise, uv * 2.7 + 0.3, 0.0).r * 0.35;
        float cover = smoothstep(1.0 - u_clouds * 0.75, 1.15 - u_clouds * 0.75, n);
        color = mix(color, vec3(1.0), cover * 0.8 * smoothstep(0.0, 0.12, h));
    }
    float fog = h < 0.0 ? 1.0 : 1.0 - smoothstep(0.0, 0.22, h);
    color = mix(color, u_fog_color, fog * u_fog_amount);
    frag_color = vec4(color, 1.0);
}
)";

}  // namespace vk::shaders
