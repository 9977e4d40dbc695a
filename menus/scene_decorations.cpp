/*
 * Moves textures, the sky and props, picks random materials and texts, and switches nodes or a
 * script off on timers. The scripts work independently, except that Disable_Component_After looks
 * up the rotate script on its own node. Texture and sky motion is computed afresh from the game
 * time instead of being added up, so uneven frames cause no drift, while rotate builds on the
 * node's current rotation. Scripts that keep a renderer or sky material fetch it before the first
 * frame, and their per-frame work does nothing if it is missing.
 */
#include "menus/scene_decorations.h"

#include "state/language_changer_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/render_settings.h"

namespace vk {

namespace {

float seconds_since_start(const Engine& engine) {
    return static_cast<float>(engine.time().game_time);
}

}  // namespace

// --- rotate --------------------------------------------------------------------------------------

const HandlerTable& rotate::handler_table() {
    static const HandlerTable table("rotate");
    return table;
}

void rotate::every_frame() {
    // Lower-cased on a copy, so "Y" or "-X" work too and the field keeps its spelling.
    std::string axis = rotate_along;
    std::transform(axis.begin(), axis.end(), axis.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Frame time scales the x and z turns: speed 10 with a 0.02 s frame gives 0.2 degrees, whereas
    // "y" takes the full 10 every frame.
    const float per_second = speed * engine().time().delta;
    glm::vec3 about(0.0f);
    float degrees = 0.0f;
    if (axis == "y") {
        about = {0, 1, 0};
        degrees = speed;  // per frame, as the props were tuned
    } else if (axis == "x" || axis == "-x") {
        about = {1, 0, 0};
        degrees = axis == "x" ? per_second : -per_second;
    } else if (axis == "z" || axis == "-z") {
        about = {0, 0, 1};
        degrees = axis == "z" ? per_second : -per_second;
    } else {
        Log::write("please! check your cordinate for rotating for " + node().name());
        return;
    }
    // The new turn is multiplied on the right, which makes it about the node's own, already
    // rotated axis; on the left it would turn about the parent's.
    node().set_local_rotation(node().local_rotation() *
                              glm::angleAxis(glm::radians(degrees), about));
}

// --- Disable_Component_After ---------------------------------------------------------------------

const HandlerTable& Disable_Component_After::handler_table() {
    static const HandlerTable table("Disable_Component_After");
    return table;
}

void Disable_Component_After::every_frame() {
    if (!can_run) return;
    // Cleared before the routine starts, so only one wait runs at a time. The routine sets it
    // again at its end and the next frame starts another, so a rotate switched back on later is
    // caught at the end of the wait then running.
    can_run = false;
    start_routine(switch_off_later());
}

TimedRoutine Disable_Component_After::switch_off_later() {
    co_await wait_seconds(1.0);
    if (rotate* spin = node().get_script<rotate>(); spin && spin->enabled())
        spin->set_enabled(false);
    can_run = true;
}

// --- recursive_call ------------------------------------------------------------------------------

const HandlerTable& recursive_call::handler_table() {
    static const HandlerTable table("recursive_call");
    return table;
}

TimedRoutine recursive_call::on_off() {
    for (;;) {
        // After showing the nodes the loop comes straight back here with no wait between, so they
        // are hidden again in the same pass. The wait below is the only point where the loop gives
        // up control; without it the routine would never return.
        for (const Ref<SceneNode>& node : Object)
            if (node) node->set_active(false);
        co_await wait_real_seconds(1.5);
        for (const Ref<SceneNode>& node : Object)
            if (node) node->set_active(true);
    }
}

// --- scrolling textures --------------------------------------------------------------------------

const HandlerTable& scroll_texture::handler_table() {
    static const HandlerTable table("scroll_texture");
    return table;
}

void scroll_texture::before_first_frame() {
    rend = node().get_script<MeshRenderer>();
}

void scroll_texture::every_frame() {
    if (!rend) return;
    // The offset follows from the time alone: at scrollSpeed 0.5, 4 s of game time give 2.0.
    if (Material* material = rend->material())
        material->set_main_texture_offset({seconds_since_start(engine()) * scrollSpeed, 0.0f});
}

const HandlerTable& UVScroller_C::handler_table() {
    static const HandlerTable table("UVScroller_C");
    return table;
}

void UVScroller_C::every_frame() {
    // Looked up every frame instead of being kept, so a renderer added or replaced later is picked
    // up.
    auto* renderer = node().get_script<MeshRenderer>();
    Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    // One distance drives both directions, and the two factors set the slant: at s = 2 with
    // factors 1 and 0.5 the offset is (2, 1).
    const float s = seconds_since_start(engine()) * scrollSpeed;
    const std::string slot = UseCustomTex ? CustomTexName : std::string(Material::kMainTexture);
    material->set_texture_offset(slot, {s * MainoffsetX, s * MainoffsetY});
}

// --- sky -----------------------------------------------------------------------------------------

const HandlerTable& sky_box_rotation::handler_table() {
    static const HandlerTable table("sky_box_rotation");
    return table;
}

void sky_box_rotation::before_first_frame() {
    // This is the scene's own material object, not a copy, so the rotation written to it affects
    // whatever else uses that material.
    skybox = node().scene().render_settings.sky_material;
    // Replaces any speed set on the script beforehand.
    speed = engine().random().range(-3.5f, 3.5f);
}

void sky_box_rotation::every_frame() {
    // Sets the whole angle, not an increment: speed -2 after 30 s gives -60.
    if (skybox) skybox->set_float("_Rotation", seconds_since_start(engine()) * speed);
}

// --- materials -----------------------------------------------------------------------------------

const HandlerTable& Texture_changer::handler_table() {
    static const HandlerTable table("Texture_changer");
    return table;
}

void Texture_changer::before_first_frame() {
    rend = node().get_script<MeshRenderer>();
}

void Texture_changer::every_frame() {
    // Keeps the division and the remainder below from working with zero. Writing the interval test
    // as a negated "greater than" also turns away a value that is not a number.
    if (textures.empty() || !rend || !(changeInterval > 0.0f)) return;
    const auto step =
        static_cast<long long>(std::floor(seconds_since_start(engine()) / changeInterval));
    // Wraps round the list: at 1 s with an interval of 0.33 the step is 3, which with two textures
    // selects index 1.
    const size_t index = static_cast<size_t>(step % static_cast<long long>(textures.size()));
    if (Material* material = rend->material()) material->set_main_texture(textures[index]);
}

const HandlerTable& RandomMaterialChanger::handler_table() {
    static const HandlerTable table("RandomMaterialChanger");
    return table;
}

void RandomMaterialChanger::before_first_frame() {
    auto* renderer = node().get_script<MeshRenderer>();
    if (!renderer || materials.empty()) return;
    // The list size is passed as the upper limit, so the index is valid only because range leaves
    // that limit out for integers.
    const auto& chosen = materials[engine().random().range(0, static_cast<int>(materials.size()))];
    // At least one slot is written, even when the renderer reports no materials yet.
    const size_t slots = std::max<size_t>(1, renderer->material_count());
    for (size_t slot = 0; slot < slots; ++slot)
        renderer->set_shared_material(slot, chosen);
}

// --- texts ---------------------------------------------------------------------------------------

const HandlerTable& show_random_texts::handler_table() {
    static const HandlerTable table("show_random_texts");
    return table;
}

void show_random_texts::before_first_frame() {
    // A text on this node takes precedence over the one assigned in the field, which serves as the
    // fallback.
    if (Text* own = node().get_script<Text>()) my_text = own;
    if (texts.empty()) return;
    random_number = engine().random().range(0, static_cast<int>(texts.size()));
    // The texts are language keys, so the one shown is in the player's language.
    if (my_text) my_text->text = localized_text(texts[random_number]);
}

const HandlerTable& texture_no::handler_table() {
    static const HandlerTable table("texture_no", {handler<&texture_no::texture_is>("texture_is")});
    return table;
}

const HandlerTable& change_textures::handler_table() {
    static const HandlerTable table("change_textures");
    return table;
}

}  // namespace vk
