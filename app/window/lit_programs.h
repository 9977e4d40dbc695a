// LitPrograms: the lit surface shader built once for each combination of what a draw needs — the
// sun's shadows looked up or not, the dissolve or not, a texture or plain colour, and the kind of
// fog — so a fragment runs only the code its draw uses. A software rasteriser works through every
// branch of a shader for every pixel, masked, so a branch on a uniform saves it nothing; a program
// without the code does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/window/gl_program.h"

namespace vk {

struct LitVariant {
    bool shadows = false;
    bool dissolve = false;
    bool textured = true;
    int fog_mode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
};

class LitPrograms {
public:
    // Builds the plain variant, so a shader error shows at start; `shadow_taps` is 1 or 4.
    explicit LitPrograms(int shadow_taps);
    bool ready(std::string* error) const;

    // A new view: `set_view` sets the uniforms every program shares for it, and runs for each
    // program the first time the view uses it.
    void begin_view(std::function<void(GlProgram&)> set_view);
    void end_view() { set_view_ = nullptr; }  // what `set_view` refers to may be gone after
    // The program for `variant`, in use with the view's uniforms set (built the first time it is
    // asked for); nullptr if it did not build, and the draw is skipped.
    GlProgram* use(const LitVariant& variant);

    static constexpr int kVariants = 2 * 2 * 2 * 4;
    static int index_of(const LitVariant& variant);
    // The source's switches for `variant`, after the version line.
    static std::string defines(const LitVariant& variant, int shadow_taps);

private:
    std::array<std::unique_ptr<GlProgram>, kVariants> programs_;
    std::array<uint64_t, kVariants> view_set_{};  // the view each program last had its uniforms for
    std::array<bool, kVariants> failed_{};
    std::function<void(GlProgram&)> set_view_;
    uint64_t view_ = 0;
    int shadow_taps_ = 1;
    std::string error_;
};

}  // namespace vk
