// Canvas: the root of one UI tree. Everything below it is laid out in canvas units, which the
// canvas turns into screen pixels with one scale factor.
//
// Scaling follows the screen. By default (Expand) the scale is the smaller of the width ratio and
// the height ratio to the reference resolution, so the whole reference layout always fits: a
// 1280×720 layout fills 1920×1080 at 1.5, and on 4:3 or 21:9 screens the extra room goes to the
// taller or wider side, where anchored edges spread out and nothing is cut off. MatchWidthOrHeight
// blends the two ratios in log space instead (match 0 = width only, 1 = height only, 0.5 =
// halfway), which crops one side of a screen shaped unlike the reference. A canvas always covers
// the whole screen.
//
// The screen size is one value for the whole run (there is one window): the app sets it when the
// window opens or changes size.
#pragma once

#include <glm/vec2.hpp>

#include "engine/script.h"
#include "engine/ui/ui_rect.h"

namespace vk {

enum class CanvasScaleMode { Expand, MatchWidthOrHeight };

class Canvas : public Script {
public:
    static constexpr glm::vec2 kDefaultResolution{1280.0f, 720.0f};

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- the screen (class-wide) ---
    static glm::vec2 screen_size() { return screen_size_; }
    // False (and a log line, the old size kept) for a size that is not finite and positive.
    static bool set_screen_size(glm::vec2 pixels);

    // --- this canvas ---
    glm::vec2 reference_resolution() const { return reference_resolution_; }
    // A size that is not finite and positive is refused with a log line.
    void set_reference_resolution(glm::vec2 size);
    float match_width_or_height() const { return match_; }
    void set_match_width_or_height(float match);  // clamped to 0..1; NaN is refused

    float scale_factor() const;       // screen pixels per canvas unit
    glm::vec2 size_in_units() const;  // the screen measured in canvas units
    UiRect screen_rect() const { return {glm::vec2(0.0f), screen_size_}; }

    CanvasScaleMode scale_mode = CanvasScaleMode::Expand;
    int sort_order = 0;  // higher draws later, on top, and is hit first

private:
    static inline glm::vec2 screen_size_ = kDefaultResolution;

    glm::vec2 reference_resolution_ = kDefaultResolution;
    float match_ = 0.5f;
};

}  // namespace vk
