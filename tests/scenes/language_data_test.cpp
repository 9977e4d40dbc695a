// The shipped language tables against the scenes: every table loads whole with the same keys,
// every worded text of the race and the menu is bound to a key, and every key they use is in
// every table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "app/window/ui_fonts.h"
#include "engine/ui/text.h"
#include "platform/fribidi_shaper.h"
#include "platform/pugixml_reader.h"
#include "race_ui/in_game_gui.h"
#include "race_ui/langauge_changer_ui_text.h"
#include "scenes/language_manager.h"
#include "state/language_table.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

LanguageTexts shipped_table(int number) {
    PugiXmlReader reader(VK_SOURCE_DATA_DIR);
    const XmlDocument document = reader.read_file(language_file_names().at(number));
    EXPECT_TRUE(document.root) << document.error;
    LanguageNames names;
    LanguageTexts texts;
    if (document.root) {
        EXPECT_EQ(add_language_file(*document.root, names, texts), "") << number;
    }
    EXPECT_EQ(names.size(), 1u);
    EXPECT_TRUE(names.count(number)) << "file " << number << " carries another ID";
    return texts;
}

std::set<std::string> keys_of(const LanguageTexts& texts) {
    std::set<std::string> keys;
    for (const auto& [key, text] : texts)
        keys.insert(key);
    return keys;
}

TEST(LanguageData, FiveTablesLoadWholeWithTheSameKeys) {
    ASSERT_EQ(language_file_names().size(), 6u);
    const std::set<std::string> english = keys_of(shipped_table(1));
    EXPECT_GT(english.size(), 50u);
    for (int number = 2; number <= 5; ++number)
        EXPECT_EQ(keys_of(shipped_table(number)), english) << "language " << number;
}

TEST(LanguageData, EveryTextCanBeDrawnWithTheFontAtlas) {
    FribidiShaper shaper;
    for (int number = 1; number <= 5; ++number)
        for (const auto& [key, text] : shipped_table(number)) {
            const std::string shown = number == 5 ? shaper.shape_right_to_left(text) : text;
            EXPECT_TRUE(atlas_has_glyphs(shown)) << "language " << number << ": " << key;
        }
}

// Latin or Arabic letters; arrows and shapes (U+2000 on) are symbols.
bool has_letters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || (c >= 0xC3 && c <= 0xDB)) return true;
    return false;
}

// The text's key: what it showed first, or still shows when it has never been active.
std::string key_of(const Text& text) {
    const auto* follower = text.node().get_script<Langauge_Changer_UI_Text>();
    return follower && follower->save_orignal_word ? follower->temp : text.text;
}

void collect(SceneNode& node, std::vector<const Text*>& texts) {
    if (const Text* text = node.get_script<Text>()) texts.push_back(text);
    for (size_t i = 0; i < node.child_count(); ++i)
        collect(*node.child(i), texts);
}

struct SceneTexts : RaceFixture {
    void check_scene() {
        const std::set<std::string> english = keys_of(shipped_table(1));
        // Names and symbols, not words of any language.
        const std::set<std::string> not_words = {"VORRAKIN", "II", "\u00D71", "\u00D75"};
        std::vector<const Text*> texts;
        Scene& scene = engine.active_scene();
        for (size_t i = 0; i < scene.root_count(); ++i)
            collect(*scene.root(i), texts);
        ASSERT_FALSE(texts.empty());
        for (const Text* text : texts) {
            const std::string path = text->node().name();
            // The language carousel names each language as its speakers write it, in every
            // language.
            bool in_carousel = false;
            for (const SceneNode* up = &text->node(); up; up = up->parent())
                in_carousel = in_carousel || up->name() == "language_selection";
            if (in_carousel) continue;
            // The speed is a number and the table's word for its unit: "69 km/h".
            if (path == "speed_value") {
                const std::string& shown = text->text;
                const size_t space = shown.find(' ');
                EXPECT_TRUE(space != std::string::npos && space > 0 &&
                            std::all_of(shown.begin(), shown.begin() + space, ::isdigit) &&
                            shown.substr(space + 1) == shipped_table(1).at("kmh"))
                    << path << " shows \"" << shown << "\"";
                continue;
            }
            if (!text->node().get_script<Langauge_Changer_UI_Text>()) {
                EXPECT_TRUE(!has_letters(text->text) || not_words.count(text->text))
                    << path << " shows \"" << text->text << "\" from code";
                continue;
            }
            EXPECT_TRUE(english.count(key_of(*text))) << path << ": no key " << key_of(*text);
        }
    }
};

TEST_F(SceneTexts, TheRaceShowsOnlyTextsFromTheTables) {
    load_race(1);
    check_scene();
    const std::set<std::string> english = keys_of(shipped_table(1));
    for (int points : {450, 750, 1000})
        EXPECT_TRUE(english.count(air_time_status(points)));
}

TEST_F(SceneTexts, TheMenuShowsOnlyTextsFromTheTables) {
    engine.load_scene("main_menu");
    frames(1);
    check_scene();
}

}  // namespace
}  // namespace vk
