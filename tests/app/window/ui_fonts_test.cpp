// Which texts the big Latin-only title face can draw: any other letter sends the text to a face
// that has it, scaled up.
#include <gtest/gtest.h>

#include "app/window/ui_fonts.h"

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

}  // namespace
}  // namespace vk
