// Which texts the big Latin-only title face can draw: any other letter sends the text to a face
// that has it, scaled up.
#include <gtest/gtest.h>

#include <cfloat>

#include <imgui.h>

#include "app/window/ui_fonts.h"
#include "platform/font_widths.h"

namespace vk {
namespace {

TEST(UiFonts, TheTitleFaceTakesLatinTextsOnly) {
    struct Case {
        const char* text;
        bool latin;
    };
    const Case cases[] = {
        {"", true},
        {"LEVEL COMPLETE", true},
        {"Niveau terminé", true},
        {"Straße ÜBER", true},
        {"Łódź", true},                       // Latin Extended-A
        {"◀", false},                         // arrows and shapes live in the small faces
        {"\xEF\xBA\x8D\xEF\xBB\xA0", false},  // Arabic presentation forms
        {"3 \xE2\x82\xAC", false},            // the euro sign
        {"broken \xC3", false},               // a cut-off letter is not Latin
        {"\xFF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(latin_only(c.text), c.latin) << c.text;
}

// Texts are laid out with widths read from the font files; the window draws them with its atlas.
// Both must measure a line the same, or a text laid out to fit would be drawn past its box.
TEST(UiFonts, TheLayoutMeasuresLinesAsTheAtlasDrawsThem) {
    std::string why;
    const auto widths = FontWidths::load(&why);
    ASSERT_TRUE(widths) << why;
    ImGui::CreateContext();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0xFE70, 0xFEFF, 0};
    ImFont* regular = atlas.AddFontFromFileTTF(kRegularFontFile, 18.0f, nullptr, ranges);
    ImFont* bold = atlas.AddFontFromFileTTF(kBoldFontFile, 36.0f, nullptr, ranges);
    ImFontConfig merge;
    merge.MergeMode = true;
    atlas.AddFontFromFileTTF(kRegularFontFile, 36.0f, &merge, ranges);
    ASSERT_TRUE(regular && bold);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    const char* texts[] = {"VERBESSERN", "BESCHLEUNIGUNG", "TROUSSE DE SOINS", "Straße ÜBER",
                           "\xEF\xBA\x8D\xEF\xBB\xA0\xEF\xBB\xA3"};
    for (const char* text : texts) {
        for (const float size : {14.0f, 25.2f, 54.0f}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
            EXPECT_NEAR(text_width(text, size, false, *widths),
                        regular->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x, 0.05f);
            EXPECT_NEAR(text_width(text, size, true, *widths),
                        bold->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x, 0.05f);
        }
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace vk
