// The XML reader: what it keeps of a document, and the files it refuses.
#include "platform/pugixml_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Feeds the reader in two ways: texts go straight to read_text(), which needs no folder, and files
// written to a temporary folder go through read_file(), which takes names relative to that folder.
// The result holds either a root element or an error text, so a test checks root before it looks
// inside. Refusals are matched by a part of their message, which leaves the rest of the wording
// free to change.
TEST(PugiXmlReader, KeepsNamesAttributesAndTextInOrder) {
    PugiXmlReader reader("");
    const XmlDocument document = reader.read_text(
        "<?xml version=\"1.0\"?><!-- c --><Language ID=\"5\" LANG=\"x\">"
        "<Text key=\"a\">one &amp; <![CDATA[<two>]]></Text><Word key=\"b\"/>text</Language>");
    ASSERT_TRUE(document.root) << document.error;
    const XmlElement& root = *document.root;
    EXPECT_EQ(root.name, "Language");
    ASSERT_TRUE(root.attribute("ID"));
    EXPECT_EQ(*root.attribute("ID"), "5");
    EXPECT_EQ(root.attribute("id"), nullptr);  // names are case-sensitive
    // The loose "text" before the closing tag does not count as a child.
    ASSERT_EQ(root.children.size(), 2u);
    // The decoded entity and the CDATA section are joined into one string, and the markup inside
    // CDATA stays plain text.
    EXPECT_EQ(root.children[0].text, "one & <two>");
    EXPECT_EQ(root.children[1].name, "Word");
    EXPECT_EQ(root.children[1].text, "");
}

TEST(PugiXmlReader, RefusesWhatIsNotOneOfOurFiles) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vk_xml_" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    // The x's alone reach the limit and the tags add 7 bytes, so the file is just over it. The
    // stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before the reader opens the file.
    std::ofstream(folder / "big.xml")
        << "<a>" << std::string(XmlReader::kMaxFileBytes, 'x') << "</a>";
    std::ofstream(folder / "sub" / "ok.xml") << "<a/>";
    std::string deep;
    // The <= opens kMaxDepth + 1 elements, one more than the limit; a limit of 2 would give
    // <a><a><a>.
    for (int i = 0; i <= PugiXmlReader::kMaxDepth; ++i)
        deep += "<a>";
    for (int i = 0; i <= PugiXmlReader::kMaxDepth; ++i)
        deep += "</a>";
    std::ofstream(folder / "deep.xml") << deep;
    PugiXmlReader reader(folder);
    // "sub" passes as a name but is a folder, so it fails on reading. A name that climbs out of
    // the folder, is absolute or is empty is refused as a name, with a different message.
    const struct {
        const char* name;
        const char* error_part;  // nullptr: read fine
    } cases[] = {{"sub/ok.xml", nullptr},
                 {"missing.xml", "cannot read"},
                 {"big.xml", "larger than"},
                 {"deep.xml", "nested deeper"},
                 {"sub", "cannot read"},
                 {"../x.xml", "not a content file name"},
                 {"/etc/passwd", "not a content file name"},
                 {"", "not a content file name"}};
    for (const auto& c : cases) {
        const XmlDocument document = reader.read_file(c.name);
        EXPECT_EQ(document.root.has_value(), c.error_part == nullptr) << c.name;
        if (c.error_part) {
            EXPECT_NE(document.error.find(c.error_part), std::string::npos)
                << c.name << ": " << document.error;
        }
    }
    // An empty error_part marks the row that may be either read or refused; what counts there is
    // that the entity brings in nothing from the file it names.
    const struct {
        std::string text;
        const char* error_part;
    } texts[] = {{"", "not well-formed"},
                 {"<a><b></a>", "not well-formed"},
                 {"just words", "not well-formed"},
                 {"<a/><b/>", "not well-formed"},
                 {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", ""}};
    for (const auto& c : texts) {
        const XmlDocument document = reader.read_text(c.text);
        if (document.root) {
            EXPECT_EQ(document.root->text.find("root:"), std::string::npos);  // no outside file
        }
        // Looks at the first character, so an empty error_part skips the refusal checks.
        if (*c.error_part) {
            EXPECT_FALSE(document.root) << c.text;
            EXPECT_NE(document.error.find(c.error_part), std::string::npos) << document.error;
        }
    }
    fs::remove_all(folder);
}

// The declared encoding decides how the bytes are read: UTF-8 (or nothing said) must be valid
// UTF-8 in every name and attribute, ISO-8859-1 is turned into UTF-8, anything else is refused.
// An element's text is kept byte for byte, with its line, for the caller to judge.
TEST(PugiXmlReader, ReadsTheDeclaredEncodingOrRefusesTheFileWithItsLine) {
    const std::string body =
        "\n<Language ID=\"4\" LANG=\"Fran\xE7"
        "ais\">\n<Text key=\"a\">\xC9T\xC9</Text>\n</Language>";
    const std::string utf8_body =
        "\n<Language ID=\"4\" LANG=\"Fran\xC3\xA7"
        "ais\">\n<Text key=\"a\">\xC3\x89T\xC3\x89</Text>\n</Language>";
    const struct {
        std::string text;
        const char* error_part;  // nullptr: read, with LANG "Français" and the entry "ÉTÉ"
    } cases[] = {
        {utf8_body, nullptr},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + utf8_body, nullptr},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8_body, nullptr},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body, nullptr},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?>" + body, nullptr},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body,
         "line 1: the encoding \"windows-1252\" is not read"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + utf8_body, "\"UTF-16\" is not read"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body,
         "line 2: an attribute of <Language> is not valid UTF-8"},
        {body, "line 2: an attribute of <Language> is not valid UTF-8"},
        {"<a>\n\n<b\xFF/></a>", "line 3: "},
        {"<a>\n<b>\n</a>", "not well-formed XML: Start-end tags mismatch at line 3"},
    };
    PugiXmlReader reader("");
    for (const auto& c : cases) {
        const XmlDocument document = reader.read_text(c.text);
        if (c.error_part) {
            EXPECT_FALSE(document.root) << c.text;
            EXPECT_NE(document.error.find(c.error_part), std::string::npos) << c.text << "\n"
                                                                            << document.error;
            continue;
        }
        ASSERT_TRUE(document.root) << c.text << "\n" << document.error;
        // Both byte forms must come out alike: E7 from ISO-8859-1 becomes C3 A7, and UTF-8 input
        // passes through unchanged.
        EXPECT_EQ(*document.root->attribute("LANG"),
                  "Fran\xC3\xA7"
                  "ais")
            << c.text;
        ASSERT_EQ(document.root->children.size(), 1u) << c.text;
        EXPECT_EQ(document.root->children[0].text, "\xC3\x89T\xC3\x89") << c.text;
        EXPECT_EQ(document.root->children[0].line, 3) << c.text;
    }

    // D8 B9 is a complete character, while the last D8 lacks its second byte. In an attribute that
    // would refuse the file; in an element's text it is kept, and the line number tells the caller
    // where it stands.
    const XmlDocument kept = reader.read_text("<a>\n<b>ok</b>\n<b>\xD8\xB9\xD8</b></a>");
    ASSERT_TRUE(kept.root) << kept.error;
    ASSERT_EQ(kept.root->children.size(), 2u);
    EXPECT_EQ(kept.root->children[1].text, "\xD8\xB9\xD8");
    EXPECT_EQ(kept.root->children[1].line, 3);
}

}  // namespace
}  // namespace vk
