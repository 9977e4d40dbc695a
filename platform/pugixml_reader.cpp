/*
 * Parses XML with pugixml and copies the result into the engine's own XmlDocument tree. Reading a
 * file checks the name and size, loads the bytes and hands them to the text reader, which parses
 * them, insists on a single top element and copies it recursively. Every refusal comes back as a
 * document with no root and a reason in its error.
 */
#include "platform/pugixml_reader.h"

#include <fstream>
#include <pugixml.hpp>

namespace vk {

namespace {

// Copies `node` and what is under it; false when it nests deeper than the reader takes.
bool copy_element(const pugi::xml_node& node, int depth, XmlElement& out) {
    // The root counts as depth 1, so 64 levels pass and a 65th fails the whole copy.
    if (depth > PugiXmlReader::kMaxDepth) return false;
    out.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes())
        out.attributes.emplace_back(attribute.name(), attribute.value());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // Text pieces are joined without their positions: <a>x<b/>y</a> gives "xy".
            out.text += child.value();
        } else if (child.type() == pugi::node_element) {
            // The reference stays valid because the recursion appends to the copy's own children,
            // not to this list.
            XmlElement& copy = out.children.emplace_back();
            if (!copy_element(child, depth + 1, copy)) return false;
        }
    }
    return true;
}

XmlDocument failure(std::string why) {
    XmlDocument document;
    document.error = std::move(why);
    return document;
}

}  // namespace

XmlDocument PugiXmlReader::read_text(std::string_view text) {
    if (text.size() > kMaxFileBytes)
        return failure("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return failure(std::string("not well-formed XML: ") + result.description() + " at byte " +
                       std::to_string(result.offset));
    const pugi::xml_node root = parsed.document_element();
    if (!root) return failure("no document element");
    int elements = 0;
    // pugixml accepts several top-level elements, so they are counted here: <a/><b/> gives 2.
    // Comments beside the root do not count.
    for (const pugi::xml_node& top : parsed.children())
        elements += top.type() == pugi::node_element;
    if (elements > 1) return failure("not well-formed XML: more than one document element");
    XmlDocument document;
    document.root.emplace();
    if (!copy_element(root, 1, *document.root))
        return failure("elements nested deeper than " + std::to_string(kMaxDepth));
    return document;
}

XmlDocument PugiXmlReader::read_file(std::string_view name) {
    const std::filesystem::path relative(name);
    if (relative.empty() || relative.is_absolute()) return failure("not a content file name");
    // Compared by whole components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return failure("not a content file name");
    const std::filesystem::path path = folder_ / relative;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return failure("cannot read " + path.string() + ": " + error.message());
    // Checked before the buffer is allocated at the file's size.
    if (size > kMaxFileBytes)
        return failure(path.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                       " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that fails to open or yields fewer bytes than its measured size ends here.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return failure("cannot read " + path.string());
    XmlDocument document = read_text(text);
    if (!document.root) document.error = path.string() + ": " + document.error;
    return document;
}

}  // namespace vk
