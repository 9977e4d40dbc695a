// The right-to-left shaper against FriBidi's own one-call reordering and shaping (log2vis), and
// against the presentation forms a reader expects.
#include "platform/fribidi_shaper.h"

#include <fribidi.h>
#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

std::u32string code_points(const std::string& utf8) {
    std::vector<FriBidiChar> out(utf8.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, utf8.data(), static_cast<FriBidiStrIndex>(utf8.size()), out.data());
    return std::u32string(out.begin(), out.begin() + length);
}

// What FriBidi's log2vis makes of a right-to-left line, without the fillers ligatures leave.
std::u32string log2vis(const std::string& utf8) {
    std::u32string logical = code_points(utf8);
    std::vector<FriBidiChar> visual(logical.size() + 1);
    FriBidiParType base = FRIBIDI_PAR_RTL;
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    EXPECT_NE(fribidi_log2vis(in.data(), length, &base, visual.data(), nullptr, nullptr, nullptr),
              0);
    std::u32string out;
    for (FriBidiStrIndex i = 0; i < length; ++i)
        if (visual[i] != 0xFEFF) out += static_cast<char32_t>(visual[i]);
    return out;
}

TEST(FribidiShaper, MatchesFribidisOwnReorderingAndShaping) {
    FribidiShaper shaper;
    for (const char* text :
         {"العب", "الإعدادات", "اكتملت المرحلة", "لا تكفي العملات", "إحياء  500 عملة", "اضغط Enter",
          "هل تستمتع باللعبة؟", "الأسهم / WASD للقيادة، المسافة لفرامل اليد"}) {
        const std::u32string shaped = code_points(shaper.shape_right_to_left(text));
        EXPECT_EQ(shaped, log2vis(text)) << text;
        for (char32_t code : shaped) {
            // Every joining Arabic letter comes out as a presentation form.
            EXPECT_FALSE(code >= 0x0622 && code <= 0x064A)
                << text << ": U+" << std::hex << static_cast<uint32_t>(code);
            EXPECT_NE(code, 0xFEFF) << text;
        }
    }
}

TEST(FribidiShaper, JoinsLettersIntoTheirFormsInVisualOrder) {
    FribidiShaper shaper;
    // "play": alef-lam ligature... read right to left, so the last letter comes first.
    // ل ع ب: lam initial, ain medial, beh final; the alef before them stands alone.
    EXPECT_EQ(code_points(shaper.shape_right_to_left("العب")),
              (std::u32string{0xFE90, 0xFECC, 0xFEDF, 0xFE8D}));
    // Lam then alef is one ligature glyph.
    EXPECT_EQ(code_points(shaper.shape_right_to_left("لا")), (std::u32string{0xFEFB}));
}

TEST(FribidiShaper, LeavesLatinDigitsAndBrokenTextAlone) {
    FribidiShaper shaper;
    EXPECT_EQ(shaper.shape_right_to_left("PLAY"), "PLAY");
    EXPECT_EQ(shaper.shape_right_to_left(""), "");
    for (const std::string& broken : {std::string("\xC3"),
                                     std::string("a\xFF"
                                                 "b"),
                                     std::string("\xE0\x80\x80"), std::string("\xED\xA0\x80")})
        EXPECT_EQ(shaper.shape_right_to_left(broken), broken);
}

TEST(FribidiShaper, ShapesEachLineOnItsOwn) {
    FribidiShaper shaper;
    const std::string first = "العب", second = "رجوع";
    EXPECT_EQ(shaper.shape_right_to_left(first + "\n" + second),
              shaper.shape_right_to_left(first) + "\n" + shaper.shape_right_to_left(second));
}

}  // namespace
}  // namespace vk
