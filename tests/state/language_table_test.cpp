// One language file into the manager's tables: what a good file gives, and where a bad one stops.
#include <gtest/gtest.h>

#include "platform/pugixml_reader.h"
#include "state/language_table.h"

namespace vk {
namespace {

// Blanks around the number and one sign are accepted, so " 5 " is 5 and "+2" is 2. The whole text
// must be used up: "3a" and "3.0" give nothing instead of 3. 99999999999 does not fit an int and
// gives nothing instead of a wrapped number. "-1" parses, so the parser sets no lower bound of its
// own.
TEST(LanguageId, WholeNumbersOnly) {
    const struct {
        const char* text;
        std::optional<int> id;
    } cases[] = {{"3", 3},
                 {" 5 ", 5},
                 {"+2", 2},
                 {"-1", -1},
                 {"0", 0},
                 {"", std::nullopt},
                 {" ", std::nullopt},
                 {"3.0", std::nullopt},
                 {"3a", std::nullopt},
                 {"0x3", std::nullopt},
                 {"99999999999", std::nullopt},
                 {"++1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(parse_language_id(c.text), c.id) << '"' << c.text << '"';
}

// An empty fault means the file was good. With a fault set, names and texts may still hold what
// was read before it.
struct Loaded {
    std::string fault;
    LanguageNames names;
    LanguageTexts texts;
};

Loaded load(const char* xml) {
    PugiXmlReader reader("");
    XmlDocument document = reader.read_text(xml);
    Loaded loaded;
    // XML that cannot be parsed has no root to hand on. The prefix keeps such a failure apart from
    // the faults add_language_file reports, so a broken test string is not mistaken for the fault
    // under test.
    if (!document.root) {
        loaded.fault = "unreadable: " + document.error;
        return loaded;
    }
    loaded.fault = add_language_file(*document.root, loaded.names, loaded.texts);
    return loaded;
}

TEST(LanguageFile, AGoodFileGivesItsIdAndEveryKeyWhateverTheElementName) {
    const Loaded loaded = load(R"(<Language ID="3" LANG="Français"><Text key="play">JOUER</Text>)"
                               R"(<Word key="home">ACCUEIL</Word><Text key="empty"></Text>)"
                               R"(<Text key="Play">Autre</Text></Language>)");
    EXPECT_EQ(loaded.fault, "");
    EXPECT_EQ(loaded.names, (LanguageNames{{3, "Français"}}));
    // "play" and "Play" are two keys, and an entry with empty text is stored as an entry, not
    // treated as missing.
    EXPECT_EQ(
        loaded.texts,
        (LanguageTexts{{"play", "JOUER"}, {"home", "ACCUEIL"}, {"empty", ""}, {"Play", "Autre"}}));
}

// Each bad file stops the load with a fault; what came before the fault stays loaded.
TEST(LanguageFile, FaultsStopTheLoadAndKeepWhatCameBefore) {
    // Faults in the root element leave both counts at 0, so the root is checked before its name or
    // an entry is stored. With the keyless entry 2, "a" is kept and "c" is never reached: 1 text.
    // With the repeated "a", the first "a" and "b" are kept: 2 texts.
    const struct {
        const char* xml;
        const char* fault_part;
        size_t names;
        size_t texts;
    } cases[] = {
        {R"(<Lang ID="1" LANG="English"><Text key="a">A</Text></Lang>)", "not <Language>", 0, 0},
        {R"(<Language LANG="English"><Text key="a">A</Text></Language>)", "no ID", 0, 0},
        {R"(<Language ID="1"><Text key="a">A</Text></Language>)", "no LANG", 0, 0},
        {R"(<Language ID="one" LANG="English"><Text key="a">A</Text></Language>)",
         "not a whole number", 0, 0},
        {R"(<Language ID="1" LANG="E"><Text key="a">A</Text><Text>B</Text><Text key="c">C</Text></Language>)",
         "(entry 2) has no key", 1, 1},
        {R"(<Language ID="1" LANG="E"><Text key="a">A</Text><Text key="b">B</Text><Text key="a">C</Text></Language>)",
         "the key \"a\" comes twice", 1, 2},
    };
    for (const auto& c : cases) {
        const Loaded loaded = load(c.xml);
        EXPECT_NE(loaded.fault.find(c.fault_part), std::string::npos) << c.xml << "\n"
                                                                      << loaded.fault;
        EXPECT_EQ(loaded.names.size(), c.names) << c.xml;
        EXPECT_EQ(loaded.texts.size(), c.texts) << c.xml;
    }
}

TEST(LanguageFile, AnIdAlreadyLoadedIsAFault) {
    PugiXmlReader reader("");
    // Language 2 is there before the file is read, as if another file had brought it.
    LanguageNames names{{2, "Español"}};
    LanguageTexts texts;
    const XmlDocument document =
        reader.read_text(R"(<Language ID="2" LANG="Otro"><Text key="a">A</Text></Language>)");
    ASSERT_TRUE(document.root);
    EXPECT_NE(add_language_file(*document.root, names, texts).find("loaded already"),
              std::string::npos);
    // The earlier name is not overwritten, and the refused file adds none of its texts.
    EXPECT_EQ(names.at(2), "Español");
    EXPECT_TRUE(texts.empty());
}

// An entry whose text is not UTF-8 is left out like a missing key and named with its line; the
// entries round it load, and its key still cannot come twice.
TEST(LanguageFile, AnEntryThatIsNotUtf8IsLeftOutAndNamed) {
    // \xC0\xAF would decode to 0x2F, a slash that needs one byte; \xED\xA0\x80 is U+D800;
    // \xF4\x90\x80\x80 is U+110000, one past the last code point. \xE2\x82 announces three bytes
    // but "A" follows; the literal is split there because A is a hex digit.
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"a stray continuation byte", "\x80"},
        {"a cut-off sequence", "\xD8"},
        {"a cut-off sequence before ASCII",
         "\xE2\x82"
         "A"},
        {"an overlong slash", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a byte no sequence starts with", "\xFF"},
    };
    PugiXmlReader reader("");
    for (const auto& c : bad) {
        const std::string xml =
            "<Language ID=\"5\" LANG=\"L\">\n<Text key=\"a\">\xD8\xA3</Text>\n"
            "<Text key=\"coins\">\xD8\xA7" +
            c.bytes + "\xD9\x84</Text>\n<Text key=\"c\">C</Text>\n</Language>";
        const XmlDocument document = reader.read_text(xml);
        // The XML reader lets these bytes through; it is add_language_file that finds them.
        ASSERT_TRUE(document.root) << c.what << ": " << document.error;
        LanguageNames names;
        LanguageTexts texts;
        std::vector<std::string> left_out;
        // The result stays empty because a dropped entry is no fault; it is only listed in
        // left_out.
        EXPECT_EQ(add_language_file(*document.root, names, texts, &left_out), "") << c.what;
        EXPECT_EQ(texts, (LanguageTexts{{"a", "\xD8\xA3"}, {"c", "C"}})) << c.what;
        EXPECT_EQ(left_out,
                  std::vector<std::string>{"line 3: the text of \"coins\" is not valid UTF-8"})
            << c.what;
    }
    // The first "a" is dropped for its bytes but its key still counts as used, so the valid second
    // "a" is the fault and no text is left.
    const Loaded twice = load(
        "<Language ID=\"1\" LANG=\"E\"><Text key=\"a\">\xFF</Text>"
        "<Text key=\"a\">A</Text></Language>");
    EXPECT_NE(twice.fault.find("the key \"a\" comes twice"), std::string::npos) << twice.fault;
    EXPECT_TRUE(twice.texts.empty());
}

}  // namespace
}  // namespace vk
