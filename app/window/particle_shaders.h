// The particles' shaders: one camera-facing quad per particle, a soft round sprite worked out per
// pixel (no texture), premultiplied so smoke (covering) and fire (adding light) share one blend.
#pragma once

namespace vk::shaders {

// The vertex shader builds its corners from gl_VertexID alone, so it needs four-vertex strips with
// per-instance attributes: IDs 0 to 3 give (-1, -1), (1, -1), (-1, 1) and (1, 1). It applies fog
// to the colour, and the fragment shader then turns the distance from the centre into alpha. The
// shift towards the eye is capped at half the distance, so the centre can't pass the eye: a
// particle of size 2 moves 0.8 when 10 away, but 0.5 when 1 away. With linear fog from 0 to 300,
// one 75 away keeps 0.75 of its colour.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 a_position_size;  // world position, metres across
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_additive;
uniform mat4 u_view_projection;
uniform vec3 u_right;  // the eye's right and up in world space
uniform vec3 u_up;
uniform vec3 u_eye;
uniform int u_fog_mode;  // as the lit surfaces': 0 off, 1 linear, 2 exponential, 3 squared
uniform vec3 u_fog;      // start, end, density
uniform vec3 u_fog_color;
out vec2 v_corner;
out vec4 v_color;
out float v_additive;

// How much of a particle this far away shows through the fog, worked out once per particle.
float visibility(float distance) {
    float seen = 1.0;
    if (u_fog_mode == 1) {
        float span = u_fog.y - u_fog.x;
        seen = span > 0.0 ? (u_fog.y - distance) / span : (distance < u_fog.y ? 1.0 : 0.0);
    } else if (u_fog_mode == 2) {
        seen = exp(-u_fog.z * distance);
    } else if (u_fog_mode == 3) {
        float d = u_fog.z * distance;
        seen = exp(-d * d);
    }
    return clamp(seen, 0.0, 1.0);
}

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float half_size = a_position_size.w * 0.5;
    // The quad stands a little towards the eye, so a puff on the road is not cut off flat
    // where it meets the ground.
    vec3 centre = a_position_size.xyz;
    vec3 to_eye = u_eye - centre;
    float distance = length(to_eye);
    centre += to_eye / max(distance, 1e-3) * min(half_size * 0.8, distance * 0.5);
    vec3 world = centre + (u_right * corner.x + u_up * corner.y) * half_size;
    v_corner = corner;
    float seen = visibility(distance);
    // Smoke melts into the fog colour; light added from far away fades to nothing.
    v_color = a_additive > 0.5 ? vec4(a_color.rgb * seen, a_color.a)
                               : vec4(mix(u_fog_color, a_color.rgb, seen), a_color.a);
    v_additive = a_additive;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// r is 0 at the centre and 1 where the circle touches the quad's sides, so the discard trims the
// corners and keeps the base of pow() above 0. A vertex alpha of 2 stays solid down to a falloff
// of 0.5; at 0.25 it gives 0.5.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
in float v_additive;
out vec4 frag_color;
void main() {
    float r = length(v_corner);
    if (r >= 1.0) discard;
    // Fire and sparks: a hot core; smoke and dust: a soft puff with a fuller body.
    float falloff = v_additive > 0.5 ? pow(1.0 - r, 1.6) : smoothstep(1.0, 0.25, r);
    // Colours may ask for more than full cover early in life (alpha above 1): they stay solid
    // longer before they fade.
    float alpha = min(v_color.a * falloff, 1.0);
    // Premultiplied: an additive particle leaves the alpha at 0, so it only adds its light.
    frag_color = vec4(v_color.rgb * alpha, v_additive > 0.5 ? 0.0 : alpha);
}
)";

}  // namespace vk::shaders
