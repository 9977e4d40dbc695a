// The XML reader: what it keeps of a document, and the files it refuses.
#include "platform/pugixml_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vk {
namespace {

namespace fs = std::filesystem;

// One document mixes a declaration, a comment, an entity, a CDATA section and loose text, so a
// single parse shows what is kept. The comment and the trailing "text" must not count as children,
// which leaves two.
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
    ASSERT_EQ(root.children.size(), 2u);
    // The entity is decoded and the CDATA section is joined to the text before it, so "one
    // &amp;amp; " plus "<two>" becomes one string with the space between them kept.
    EXPECT_EQ(root.children[0].text, "one & <two>");
    EXPECT_EQ(root.children[1].name, "Word");
    EXPECT_EQ(root.children[1].text, "");
}

TEST(PugiXmlReader, RefusesWhatIsNotOneOfOurFiles) {
    // The process id in the name keeps test runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("vk_xml_" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    // The tags add 7 bytes to kMaxFileBytes of text, so the file is just over the limit. The
    // stream is a temporary and closes at the end of the statement, before the reader looks.
    std::ofstream(folder / "big.xml")
        << "<a>" << std::string(XmlReader::kMaxFileBytes, 'x') << "</a>";
    std::ofstream(folder / "sub" / "ok.xml") << "<a/>";
    std::string deep;
    // The `<=` gives kMaxDepth + 1 nested elements, one more than the constant.
    for (int i = 0; i <= PugiXmlReader::kMaxDepth; ++i)
        deep += "<a>";
    for (int i = 0; i <= PugiXmlReader::kMaxDepth; ++i)
        deep += "</a>";
    std::ofstream(folder / "deep.xml") << deep;
    PugiXmlReader reader(folder);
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
        // The DOCTYPE case has an empty error_part, so the reader may accept or refuse it. If it
        // accepts, the text must not hold "root:", which would have come from the file the entity
        // names.
        if (document.root) {
            EXPECT_EQ(document.root->text.find("root:"), std::string::npos);  // no outside file
        }
        if (*c.error_part) {
            EXPECT_FALSE(document.root) << c.text;
            EXPECT_NE(document.error.find(c.error_part), std::string::npos) << document.error;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vk
