/*
 * Paints the engine's UI each frame into one ImGui draw list and has the OpenGL backend render it.
 * For each node, draw() first finds the clip left by the scroll views above it, then paints its
 * images, its slider and its texts, so a label lands over its own background. Rectangles come from
 * the engine in UI space with y up and are turned into window pixels with y down before anything
 * is drawn. The helpers keep no state between calls, but they share the draw list, so a pushed
 * clip must be popped before the next node. The focus ring goes last, over all canvases.
 */
#include "app/window/ui_drawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Channels outside 0 to 1 are clamped before they are packed into bytes, so a red of 1.2 goes out
// as 255.
ImU32 to_imgui(glm::vec4 color) {
    const glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec2 to_imgui(glm::vec2 point) {
    return ImVec2(point.x, point.y);
}

// The first enabled script of the type wins and disabled ones are passed over; null means the node
// has none in use.
template <typename T>
T* enabled_script(const SceneNode& node) {
    for (T* script : node.get_scripts<T>())
        if (script->enabled()) return script;
    return nullptr;
}

// Everything a node draws is laid out in window pixels (top-left origin) for ImGui.
struct Placement {
    UiRect rect;         // window space: min top-left, max bottom-right
    float scale = 1.0f;  // screen pixels per canvas unit
};

// The scale loses its sign because a mirrored node may have a negative one, while the roundings,
// gaps and radii worked out from it must stay positive.
Placement place(const SceneNode& node, float frame_height) {
    const UiFrame frame = ui_frame_of(node);
    return {ui_rect_to_window(frame.screen_rect(), frame_height), std::abs(frame.scale.y)};
}

// The clip rect of the scroll views around a node, in window space; none when nothing clips.
std::optional<UiRect> clip_of(const SceneNode& node, const SceneNode& canvas_node,
                              float frame_height) {
    std::optional<UiRect> clip;
    // The walk starts at the parent, so a scroll view clips what is inside it but not the graphics
    // on its own node.
    for (const SceneNode* above = node.parent(); above; above = above->parent()) {
        const ScrollRect* scroll = enabled_script<ScrollRect>(*above);
        if (scroll && scroll->clip_content) {
            const UiRect view = ui_rect_to_window(ui_screen_rect_of(*above), frame_height);
            // Nested views clip to their overlap: x from 0 to 100 inside x from 60 to 200 leaves
            // 60 to 100. Views that do not meet give a min beyond the max, which callers must test
            // with has_area() before using the clip.
            clip =
                clip ? UiRect{glm::max(clip->min, view.min), glm::min(clip->max, view.max)} : view;
        }
        // Tested after the scroll view check, so one on the canvas node itself still counts.
        if (above == &canvas_node) break;
    }
    return clip;
}

// The button nearest above a node (its own included), for the look of labels inside it.
const Button* button_around(const SceneNode& node, const SceneNode& canvas_node) {
    for (const SceneNode* at = &node; at; at = at->parent()) {
        if (const Button* button = enabled_script<Button>(*at)) return button;
        if (at == &canvas_node) break;
    }
    return nullptr;
}

// Disabled is tested before pressed, so a greyed button never darkens as well. Pure red (1, 0, 0)
// has a grey of 0.3 and ends as (0.51, 0.21, 0.21) at 55% of its alpha; a null button leaves the
// colour as it is.
glm::vec4 button_look(glm::vec4 color, const Button* button) {
    if (!button) return color;
    if (button->disabled_look()) {
        const float grey = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
        return {glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f), color.a * 0.55f};
    }
    if (button->pressed()) return {glm::vec3(color) * 0.72f, color.a};
    return color;
}

// Corners are 10 canvas units round, but at most 30% of the shorter side: at scale 1 a 200 by 20
// bar gets 6 pixels, not 10.
float rounding_for(const UiRect& rect, float scale) {
    const glm::vec2 size = rect.size();
    return std::min(10.0f * scale, 0.3f * std::min(size.x, size.y));
}

// A pie of the ellipse inside `rect`, angles in UI space (counter-clockwise from +X, y up), cut in
// quarter turns so every piece is convex.
void draw_pie(ImDrawList* list, const UiRect& rect, RadialFill fill, ImU32 color) {
    if (std::abs(fill.sweep_degrees) < 0.01f) return;
    const glm::vec2 centre = rect.center();
    const glm::vec2 radius = rect.size() * 0.5f;
    float start = fill.start_degrees;
    // The sign is kept, so a negative sweep runs clockwise; more than a full turn is cut to one,
    // or the pieces would overlap and a see-through colour would show darker there.
    float left = std::clamp(fill.sweep_degrees, -360.0f, 360.0f);
    // A sweep of 200 degrees becomes pieces of 90, 90 and 20, drawn with 23, 23 and 5 steps, so
    // that no step spans more than 4 degrees. The small threshold ends the loop despite float
    // rounding.
    while (std::abs(left) > 0.001f) {
        const float piece = std::clamp(left, -90.0f, 90.0f);
        const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(piece) / 4.0f)));
        // PathFillConvex empties the path, so each piece has to start again from the centre.
        list->PathLineTo(to_imgui(centre));
        for (int i = 0; i <= steps; ++i) {
            const float angle = (start + piece * i / steps) * kDegrees;
            // The sine is negated because window y grows downwards while the angles count with y
            // up.
            list->PathLineTo(
                to_imgui(centre + radius * glm::vec2(std::cos(angle), -std::sin(angle))));
        }
        list->PathFillConvex(color);
        start += piece;
        left -= piece;
    }
}

// The button passed in is the one on the image's own node, so an image on a child node keeps its
// plain colour when the button is pressed or disabled.
void draw_image(ImDrawList* list, const Image& image, const SceneNode& node, const Button* button,
                float frame_height, float scale) {
    const glm::vec4 color = button_look(image.color, button);
    if (color.a <= 0.0f) return;
    const UiRect full_ui = ui_screen_rect_of(node);
    const UiRect full = ui_rect_to_window(full_ui, frame_height);
    if (!full.has_area()) return;
    const float rounding = rounding_for(full, scale);
    // A radial fill cuts by angle, so it takes the whole rectangle; it returns here and gets
    // neither rounded corners nor a shadow.
    if (image.fill_method == FillMethod::Radial360) {
        draw_pie(list, full, image.radial_fill(), to_imgui(color));
        return;
    }
    const UiRect part = ui_rect_to_window(image.filled_rect(full_ui), frame_height);
    if (!part.has_area()) return;
    // Drawn before the image so that it lies beneath. Its alpha follows the image's, so a fading
    // button takes its shadow with it.
    if (button && !button->disabled_look()) {
        // A soft drop shadow lifts buttons off whatever is behind them.
        const glm::vec2 drop(0.0f, 3.0f * scale);
        list->AddRectFilled(to_imgui(part.min + drop), to_imgui(part.max + drop),
                            to_imgui({0.0f, 0.0f, 0.0f, 0.22f * color.a}), rounding);
    }
    // A nearly empty bar can be narrower than its corners: a 200 by 20 bar filled to 4 pixels has
    // its rounding cut from 6 to 2.
    list->AddRectFilled(to_imgui(part.min), to_imgui(part.max), to_imgui(color),
                        std::min(rounding, 0.5f * std::min(part.size().x, part.size().y)));
}

void draw_slider(ImDrawList* list, const Slider& slider, const UiRect& rect, float scale) {
    if (!rect.has_area()) return;
    const bool vertical = slider.direction == SliderDirection::BottomToTop ||
                          slider.direction == SliderDirection::TopToBottom;
    // The size at right angles to the knob's travel; it sets both the thickness of the track and
    // the limit on the knob.
    const float across = vertical ? rect.size().x : rect.size().y;
    const float thickness = std::max(4.0f * scale, across * 0.3f);
    const glm::vec2 centre = rect.center();
    UiRect track = rect;
    if (vertical) {
        track.min.x = centre.x - thickness * 0.5f;
        track.max.x = centre.x + thickness * 0.5f;
    } else {
        track.min.y = centre.y - thickness * 0.5f;
        track.max.y = centre.y + thickness * 0.5f;
    }
    const float value = std::clamp(slider.normalized_value(), 0.0f, 1.0f);
    // Starts as the whole track; the switch then moves the one edge that follows the value.
    UiRect filled = track;
    glm::vec2 knob = centre;
    switch (slider.direction) {
        case SliderDirection::LeftToRight:
            // Fill edge and knob take the same coordinate, so they always meet. With a track from
            // x 100 to 300 and a value of 0.25, both are at 150; from right to left they would be
            // at 250.
            filled.max.x = knob.x = track.min.x + track.size().x * value;
            break;
        case SliderDirection::RightToLeft:
            filled.min.x = knob.x = track.max.x - track.size().x * value;
            break;
        case SliderDirection::BottomToTop:  // window space: the bottom is max.y
            filled.min.y = knob.y = track.max.y - track.size().y * value;
            break;
        case SliderDirection::TopToBottom:
            filled.max.y = knob.y = track.min.y + track.size().y * value;
            break;
    }
    const float alpha = slider.interactable ? 1.0f : 0.5f;
    const float round = thickness * 0.5f;
    list->AddRectFilled(to_imgui(track.min), to_imgui(track.max),
                        to_imgui({0.0f, 0.0f, 0.0f, 0.35f * alpha}), round);
    // At value zero the fill has no area, and only the track and the knob are drawn.
    if (filled.has_area())
        list->AddRectFilled(to_imgui(filled.min), to_imgui(filled.max),
                            to_imgui({0.30f, 0.72f, 1.0f, alpha}), round);
    // The knob stays within the slider's own rectangle across the travel, and stops growing at 16
    // canvas units.
    const float knob_radius = std::min(across * 0.5f, 16.0f * scale);
    list->AddCircleFilled(to_imgui(knob + glm::vec2(0.0f, 2.0f * scale)), knob_radius,
                          to_imgui({0.0f, 0.0f, 0.0f, 0.25f * alpha}));
    list->AddCircleFilled(to_imgui(knob), knob_radius, to_imgui({1.0f, 1.0f, 1.0f, alpha}));
}

void draw_text(ImDrawList* list, const UiFonts& fonts, const Text& text, float frame_height,
               const Button* button) {
    if (text.text.empty()) return;
    glm::vec4 color = text.color;
    // Labels only fade with a disabled button; they keep their hue, and a press does not change
    // them.
    if (button && button->disabled_look()) color.a *= 0.55f;
    if (color.a <= 0.0f) return;
    // The layout must use the widths that belong to the loaded fonts, or line breaks and alignment
    // would not match the glyphs drawn below.
    const LaidOutText laid = lay_out_text_on_node(text, frame_height, fonts.widths());
    const TextLayout& layout = laid.layout;
    const PlacedText& placed = laid.placed;
    if (layout.pixels < 1.0f) return;
    const float pixels = layout.pixels;
    // The text goes along with the size because the large title face holds Latin letters only;
    // other texts need a face that has their glyphs.
    ImFont* font = fonts.pick(pixels, layout.bold, text.text);
    glm::vec4 rim = text.outline;
    // Multiplied after the disabled fade, so rim and letters fade together.
    rim.a *= color.a;
    // The rim is 5% of the text height in whole pixels, but at least one: 18 pixel text gets 1 and
    // 64 pixel text gets 3.
    const float reach = std::max(1.0f, std::round(pixels * 0.05f));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // Lines are byte offsets into the text, so they are drawn straight from its buffer without
        // a copy.
        const char* begin = text.text.data() + layout.lines[i].begin;
        const char* end = text.text.data() + layout.lines[i].end;
        const glm::vec2 origin = placed.line_origins[i];
        // The letters are centred in the line's height, so 18 pixel text in a 24 pixel line moves
        // down by 3. Whole pixels keep the filtered glyphs from blurring.
        const ImVec2 at(std::round(origin.x),
                        std::round(origin.y + (layout.line_height() - pixels) * 0.5f));
        // Four copies a step off on the diagonals make the rim; cheap next to a real stroke.
        if (rim.a > 0.0f)
            for (const ImVec2 step : {ImVec2(-reach, -reach), ImVec2(reach, -reach),
                                      ImVec2(-reach, reach), ImVec2(reach, reach)})
                list->AddText(font, pixels, ImVec2(at.x + step.x, at.y + step.y), to_imgui(rim),
                              begin, end);
        list->AddText(font, pixels, at, to_imgui(color), begin, end);
    }
}

// A ring round the button the keys and the pad would press, on the panel that has them.
// Clipped like the button itself: a button scrolled out of its list shows no ring beside the list.
void draw_focus_ring(ImDrawList* list, Engine& engine, float frame_height) {
    ModalPanel* panel = top_most_modal_panel(engine);
    Button* focused = panel ? panel->focus() : nullptr;
    if (!focused) return;
    const Placement at = place(focused->node(), frame_height);
    if (!at.rect.has_area()) return;
    std::optional<UiRect> clip;
    // The nearest enabled canvas above the button marks where the search for scroll views ends, as
    // it does for the button itself in draw().
    for (const SceneNode* node = &focused->node(); node; node = node->parent())
        if (const Canvas* canvas = enabled_script<Canvas>(*node)) {
            clip = clip_of(focused->node(), canvas->node(), frame_height);
            break;
        }
    // Tested against the real clip, before it grows: otherwise a button just outside the list
    // would still show part of its ring.
    if (clip &&
        !UiRect{glm::max(clip->min, at.rect.min), glm::min(clip->max, at.rect.max)}.has_area())
        return;
    if (clip) {
        // The ring sits a few pixels outside the button: the clip grows by as much.
        const float room = 10.0f * at.scale;
        // At scale 1 the ring reaches 7 pixels out, a gap of 4 plus half of the 6 pixel dark
        // stroke, so 10 leaves it whole.
        list->PushClipRect(to_imgui(clip->min - glm::vec2(room)),
                           to_imgui(clip->max + glm::vec2(room)), true);
    }
    const float gap = 4.0f * at.scale;
    const glm::vec2 grow(gap);
    const UiRect ring{at.rect.min - grow, at.rect.max + grow};
    const float rounding = rounding_for(ring, at.scale);
    const float thickness = std::max(2.0f, 4.0f * at.scale);
    // The dark stroke goes first and is 2 pixels wider, which leaves a thin edge on both sides of
    // the yellow one and keeps it visible on bright buttons.
    list->AddRect(to_imgui(ring.min), to_imgui(ring.max), to_imgui({0.0f, 0.0f, 0.0f, 0.45f}),
                  rounding, 0, thickness + 2.0f);
    list->AddRect(to_imgui(ring.min), to_imgui(ring.max), to_imgui({1.0f, 0.86f, 0.25f, 1.0f}),
                  rounding, 0, thickness);
    if (clip) list->PopClipRect();
}

}  // namespace

// Needs the GL context current and the target bound. ImGui's frame is opened and closed within
// this one call, so nothing else may hold one open around it.
void UiDrawer::draw(Engine& engine, glm::ivec2 frame_size, float seconds) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(frame_size.x), static_cast<float>(frame_size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);  // we already work in drawable pixels
    // ImGui expects a time step above zero, so a frame that took no time counts as a sixtieth of a
    // second.
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float height = static_cast<float>(frame_size.y);

    for (Canvas* canvas : canvases_in_draw_order(engine)) {
        const SceneNode& canvas_node = canvas->node();
        for (SceneNode* node : ui_nodes_in_draw_order(*canvas)) {
            const std::optional<UiRect> clip = clip_of(*node, canvas_node, height);
            // Skipping here, before the push, keeps pushes and pops paired.
            if (clip && !clip->has_area()) continue;
            if (clip) list->PushClipRect(to_imgui(clip->min), to_imgui(clip->max), true);
            const Placement placement = place(*node, height);
            const Button* own_button = enabled_script<Button>(*node);
            for (const Image* image : node->get_scripts<Image>())
                if (image->visible())
                    draw_image(list, *image, *node, own_button, height, placement.scale);
            if (const Slider* slider = enabled_script<Slider>(*node))
                draw_slider(list, *slider, placement.rect, placement.scale);
            // Labels often sit on a child of the button, so texts look upwards for it while images
            // use only the node's own.
            const Button* label_of = button_around(*node, canvas_node);
            for (const Text* text : node->get_scripts<Text>())
                if (text->visible()) draw_text(list, fonts_, *text, height, label_of);
            if (clip) list->PopClipRect();
        }
    }

    draw_focus_ring(list, engine, height);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vk
