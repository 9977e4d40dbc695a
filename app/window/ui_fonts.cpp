#include "app/window/ui_fonts.h"

#include <system_error>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace vk {

namespace {

constexpr float kBakedSizes[] = {18.0f, 36.0f, 72.0f};

// Latin with its first extension, punctuation, the euro, arrows and shapes for control labels,
// and Arabic letters with their presentation forms.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC, 0x2190,
    0x21FF, 0x25A0, 0x25FF, 0x0600, 0x06FF, 0xFE70, 0xFEFF, 0,
};

}  // namespace

UiFonts::UiFonts() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file: the game's UI is its own
    io.LogFilename = nullptr;
    io.Fonts->TexDesiredWidth = 4096;

    std::error_code error;
    const bool have_files = std::filesystem::is_regular_file(kRegularFile, error) &&
                            std::filesystem::is_regular_file(kBoldFile, error);
    if (have_files) {
        for (bool bold : {false, true}) {
            for (float pixels : kBakedSizes) {
                ImFontConfig config;
                config.OversampleH = pixels < 30.0f ? 2 : 1;
                config.OversampleV = 1;
                ImFont* font = io.Fonts->AddFontFromFileTTF(bold ? kBoldFile : kRegularFile, pixels,
                                                            &config, kGlyphRanges);
                if (bold) {
                    // Letters the bold face lacks come from the regular one.
                    ImFontConfig merge;
                    merge.MergeMode = true;
                    io.Fonts->AddFontFromFileTTF(kRegularFile, pixels, &merge, kGlyphRanges);
                }
                if (font) baked_.push_back({pixels, bold, font});
            }
        }
    }
    if (baked_.empty()) {
        note_ = "the DejaVu fonts are missing (install fonts-dejavu-core); texts use a plain font";
        baked_.push_back({13.0f, false, io.Fonts->AddFontDefault()});
    }
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiFonts::~UiFonts() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

ImFont* UiFonts::pick(float pixels, bool bold) const {
    const bool styled = baked_.size() > 1;  // the fallback font has no bold
    const Baked* at_or_above = nullptr;
    const Baked* largest = nullptr;
    for (const Baked& baked : baked_) {
        if (styled && baked.bold != bold) continue;
        if (!largest || baked.pixels > largest->pixels) largest = &baked;
        if (baked.pixels >= pixels * 0.95f && (!at_or_above || baked.pixels < at_or_above->pixels))
            at_or_above = &baked;
    }
    if (at_or_above) return at_or_above->font;
    return largest ? largest->font : baked_.front().font;
}

}  // namespace vk
