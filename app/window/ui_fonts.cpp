#include "app/window/ui_fonts.h"

#include <system_error>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "app/window/gl.h"
#include "engine/ui/text_layout.h"

namespace vk {

namespace {

constexpr float kBakedSizes[] = {18.0f, 36.0f};
constexpr float kTitleSize = 64.0f;

// Latin with its first extension, punctuation, the euro, arrows and shapes for control labels,
// and the Arabic the shaper leaves: presentation forms, plus the comma, semicolon, question mark,
// the hamza (it joins nothing, so the shaper keeps it as it is), tatweel, short vowels and digits.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC, 0x2190, 0x21FF,
    0x25A0, 0x25FF, 0x060C, 0x060C, 0x061B, 0x061B, 0x061F, 0x061F, 0x0621, 0x0621,
    0x0640, 0x0640, 0x064B, 0x0652, 0x0660, 0x0669, 0xFE70, 0xFEFF, 0,
};
// The title face: Latin only, so big glyphs cost little atlas.
const ImWchar kTitleRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0};

}  // namespace

bool atlas_has_glyphs(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const uint32_t code = next_code_point(text, at);
        bool found = false;
        for (const ImWchar* range = kGlyphRanges; range[0] && !found; range += 2)
            found = code >= range[0] && code <= range[1];
        if (!found) return false;
    }
    return true;
}

bool latin_only(std::string_view text) {
    for (size_t at = 0; at < text.size();)
        if (next_code_point(text, at) > 0x017F) return false;
    return true;
}

UiFonts::UiFonts() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file: the game's UI is its own
    io.LogFilename = nullptr;

    std::error_code error;
    const bool have_files = std::filesystem::is_regular_file(kRegularFile, error) &&
                            std::filesystem::is_regular_file(kBoldFile, error);
    auto add = [&](bool bold, float pixels, const ImWchar* ranges, bool title) {
        ImFontConfig config;
        config.OversampleH = pixels < 30.0f ? 2 : 1;
        config.OversampleV = 1;
        ImFont* font =
            io.Fonts->AddFontFromFileTTF(bold ? kBoldFile : kRegularFile, pixels, &config, ranges);
        if (bold) {
            // Letters the bold face lacks come from the regular one.
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.OversampleH = config.OversampleH;
            merge.OversampleV = 1;
            io.Fonts->AddFontFromFileTTF(kRegularFile, pixels, &merge, ranges);
        }
        if (font) baked_.push_back({pixels, bold, title, font});
    };
    if (have_files) {
        for (bool bold : {false, true}) {
            for (float pixels : kBakedSizes)
                add(bold, pixels, kGlyphRanges, false);
            add(bold, kTitleSize, kTitleRanges, true);
        }
    }
    if (!baked_.empty()) widths_ = FontWidths::load(&note_);
    if (baked_.empty()) {
        note_ = "the DejaVu fonts are missing (install fonts-dejavu-core); texts use a plain font";
        baked_.push_back({13.0f, false, false, io.Fonts->AddFontDefault()});
    }
    ImGui_ImplOpenGL3_Init("#version 330 core");

    // The renderer's own font texture is RGBA: make its device objects now, then put a
    // one-channel texture in its place, drawn as white with the glyph in alpha.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* pixels = nullptr;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &atlas_width_, &atlas_height_);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_width_, atlas_height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture_ = texture;
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    io.Fonts->ClearTexData();  // the pixels live in the texture now
}

UiFonts::~UiFonts() {
    if (texture_) {
        const GLuint texture = texture_;
        glDeleteTextures(1, &texture);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

const GlyphWidths& UiFonts::widths() const {
    if (widths_) return *widths_;
    return fallback_widths_;
}

ImFont* UiFonts::pick(float pixels, bool bold, std::string_view text) const {
    const bool styled = baked_.size() > 1;  // the fallback font has no bold
    const bool can_title = latin_only(text);
    const Baked* at_or_above = nullptr;
    const Baked* largest = nullptr;
    for (const Baked& baked : baked_) {
        if (styled && baked.bold != bold) continue;
        if (baked.latin_only && !can_title) continue;
        if (!largest || baked.pixels > largest->pixels) largest = &baked;
        if (baked.pixels >= pixels * 0.95f && (!at_or_above || baked.pixels < at_or_above->pixels))
            at_or_above = &baked;
    }
    if (at_or_above) return at_or_above->font;
    return largest ? largest->font : baked_.front().font;
}

}  // namespace vk
