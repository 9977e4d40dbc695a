// Image: a sprite (by name) or a plain colour filling the node's rect, optionally only partly:
// bars, countdown rings and loading fills are images with a fill amount.
//
// A disabled Image draws nothing and takes no pointer.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/script.h"
#include "engine/ui/ui_rect.h"

namespace vk {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and the
// side the sweep starts from for radial ones.
enum class FillOrigin { Left, Right, Bottom, Top };

// A radial fill as angles in UI space: degrees counter-clockwise from +X.
struct RadialFill {
    float start_degrees = 0.0f;
    float sweep_degrees = 0.0f;  // negative sweeps clockwise
};

class Image : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Image() = default;
    explicit Image(std::string sprite_name) : sprite(std::move(sprite_name)) {}

    bool visible() const { return is_active_and_enabled(); }

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0..1, so a countdown that overshoots stops at exactly 0. NaN is refused.
    void set_fill_amount(float amount);

    // The part of `full` that a horizontal or vertical fill covers; all of it for other methods.
    UiRect filled_rect(const UiRect& full) const;
    // The pie a radial fill covers.
    RadialFill radial_fill() const;

    std::string sprite;     // sprite name; empty draws the plain colour
    glm::vec4 color{1.0f};  // RGBA, 0..1, multiplies the sprite
    FillMethod fill_method = FillMethod::None;
    FillOrigin fill_origin = FillOrigin::Left;
    bool fill_clockwise = true;  // radial fills only
    bool raycast_target = true;  // takes the pointer

private:
    float fill_amount_ = 1.0f;
};

}  // namespace vk
