/*
 * Compiles shader variants on demand and keeps them in arrays indexed by index_of(). The
 * constructor builds only the default variant and keeps its error for ready(); use() compiles the
 * others and remembers failures, so they aren't tried again. begin_view() stores a callback and
 * raises the view number, and use() runs the callback on a program whose stored number differs, so
 * begin_view() has to come before a view's draws.
 */
#include "app/window/lit_programs.h"

#include <algorithm>

#include "app/window/scene_shaders.h"
#include "engine/log.h"

namespace vk {

namespace {

std::unique_ptr<GlProgram> build_variant(const LitVariant& variant, int shadow_taps,
                                         std::string* error) {
    const std::string head = "#version 330 core\n" + LitPrograms::defines(variant, shadow_taps);
    const std::string vertex = head + shaders::kLitVertex;
    const std::string fragment = head + shaders::kLitFragment;
    auto program = std::make_unique<GlProgram>();
    if (!program->build("lit", vertex.c_str(), fragment.c_str(), error)) return nullptr;
    return program;
}

}  // namespace

LitPrograms::LitPrograms(int shadow_taps) : shadow_taps_(shadow_taps == 1 ? 1 : 4) {
    const LitVariant plain;
    programs_[index_of(plain)] = build_variant(plain, shadow_taps_, &error_);
    if (!programs_[index_of(plain)]) failed_[index_of(plain)] = true;
}

bool LitPrograms::ready(std::string* error) const {
    if (error_.empty()) return true;
    *error = error_;
    return false;
}

int LitPrograms::index_of(const LitVariant& variant) {
    const int fog = std::clamp(variant.fog_mode, 0, 3);
    // The switches are binary digits above a two-bit fog value, so results run from 0 to 31 and no
    // two variants share a slot. Textured alone with fog 2 gives (0 * 2 + 1) * 4 + 2 = 6.
    return ((variant.shadows * 2 + variant.dissolve) * 2 + variant.textured) * 4 + fog;
}

std::string LitPrograms::defines(const LitVariant& variant, int shadow_taps) {
    return "#define SHADOWS " + std::to_string(variant.shadows ? 1 : 0) + "\n#define DISSOLVE " +
           std::to_string(variant.dissolve ? 1 : 0) + "\n#define TEXTURED " +
           std::to_string(variant.textured ? 1 : 0) + "\n#define FOG_MODE " +
           std::to_string(std::clamp(variant.fog_mode, 0, 3)) + "\n#define SHADOW_TAPS " +
           std::to_string(shadow_taps) + "\n";
}

void LitPrograms::begin_view(std::function<void(GlProgram&)> set_view) {
    set_view_ = std::move(set_view);
    // The first view is number 1, so the zeros that view_set_ starts with don't match it and a new
    // program gets its uniforms.
    ++view_;
}

GlProgram* LitPrograms::use(const LitVariant& variant) {
    const int index = index_of(variant);
    if (failed_[index]) return nullptr;
    std::unique_ptr<GlProgram>& program = programs_[index];
    if (!program) {
        std::string error;
        program = build_variant(variant, shadow_taps_, &error);
        if (!program) {
            // Our own source with other switches: a bug, said once, and those draws skipped.
            failed_[index] = true;
            Log::error("lit shader variant " + std::to_string(index) + ": " + error);
            return nullptr;
        }
    }
    program->use();
    if (view_set_[index] != view_) {
        view_set_[index] = view_;
        if (set_view_) set_view_(*program);
    }
    return program.get();
}

}  // namespace vk
