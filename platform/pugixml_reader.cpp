/*
 * Turns XML text into the program's own tree. read_file checks the name, loads the bytes from the
 * content folder and passes them to read_text, which parses them, converts and parses again if the
 * declaration calls for it, and copies the single root element with copy_element. The result owns
 * its strings, so pugixml's tree can go when the call ends. Any fault comes back as a document
 * with an error text and no root.
 */
#include "platform/pugixml_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <pugixml.hpp>
#include <vector>

#include "engine/utf8.h"

namespace vk {

namespace {

// The root stays unset, which is how read_file tells a failure from a tree.
XmlDocument failure(std::string why) {
    XmlDocument document;
    document.error = std::move(why);
    return document;
}

// Line numbers for offsets into the text the tree was parsed from.
class Lines {
public:
    explicit Lines(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') newlines_.push_back(i);
    }
    int at(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const auto before =
            std::lower_bound(newlines_.begin(), newlines_.end(), static_cast<size_t>(offset));
        return static_cast<int>(before - newlines_.begin()) + 1;
    }

private:
    std::vector<size_t> newlines_;
};

// Copies `node` and what is under it, each element with its line. Names and attribute values must
// be valid UTF-8 (they are what the file is made of); an element's text is kept as it is, for the
// caller to judge entry by entry. Says why the copy stopped, or "".
std::string copy_element(const pugi::xml_node& node, int depth, const Lines& lines,
                         XmlElement& out) {
    out.line = lines.at(node.offset_debug());
    const std::string at = "line " + std::to_string(out.line) + ": ";
    // The root is depth 1, so 64 levels pass and the 65th stops the copy before its name is read.
    if (depth > PugiXmlReader::kMaxDepth)
        return "elements nested deeper than " + std::to_string(PugiXmlReader::kMaxDepth);
    out.name = node.name();
    if (bad_utf8_at(out.name)) return at + "an element name is not valid UTF-8";
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        // These refer into the vector's last entry, so they must be used before the next
        // emplace_back, which may move it.
        const auto& [name, value] =
            out.attributes.emplace_back(attribute.name(), attribute.value());
        if (bad_utf8_at(name) || bad_utf8_at(value))
            return at + "an attribute of <" + out.name + "> is not valid UTF-8";
    }
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // Text on both sides of a child element is joined in order; where the child stood
            // between the pieces is not kept.
            out.text += child.value();
        } else if (child.type() == pugi::node_element) {
            // The reference stays valid during the recursion because that adds to the copy's own
            // children, not to this vector.
            XmlElement& copy = out.children.emplace_back();
            if (std::string fault = copy_element(child, depth + 1, lines, copy); !fault.empty())
                return fault;
        }
    }
    return {};
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Expects a name already put through upper; an empty one counts as UTF-8.
bool is_utf8_name(const std::string& name) {
    return name.empty() || name == "UTF-8" || name == "UTF8";
}

bool is_latin1_name(const std::string& name) {
    for (const char* known : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "L1"})
        if (name == known) return true;
    return false;
}

// Naming the encoding stops pugixml from detecting and converting by itself, so its offsets stay
// offsets into `text`, as Lines needs. The declaration is kept as a node because the default
// options would drop it.
pugi::xml_parse_result parse(pugi::xml_document& parsed, std::string_view text) {
    return parsed.load_buffer(text.data(), text.size(),
                              pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
}

}  // namespace

XmlDocument PugiXmlReader::read_text(std::string_view text) {
    if (text.size() > kMaxFileBytes)
        return failure("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    pugi::xml_document parsed;
    pugi::xml_parse_result result = parse(parsed, text);
    // The declaration says how the bytes are meant: UTF-8 (also when it says nothing), or
    // ISO-8859-1, which is turned into UTF-8 and read again. Any other is refused, not guessed.
    std::string converted;
    if (result) {
        // Latin-1 text gets this far because pugixml does not check UTF-8 sequences while parsing.
        // Without a declaration the encoding name is empty.
        const pugi::xml_node declaration = parsed.first_child();
        const std::string encoding = declaration.type() == pugi::node_declaration
                                         ? upper(declaration.attribute("encoding").value())
                                         : std::string();
        if (is_latin1_name(encoding)) {
            // `text` now views `converted`, which must outlive it. Letters above 127 take two
            // bytes after conversion, so the line table has to be built from this text and not the
            // original.
            converted = latin1_to_utf8(text);
            text = converted;
            // Parsing again clears the old tree, so `declaration` must not be used after this.
            result = parse(parsed, text);
        } else if (!is_utf8_name(encoding)) {
            const std::string named = declaration.attribute("encoding").value();
            return failure("line 1: the encoding \"" +
                           (bad_utf8_at(named) || named.size() > 40 ? "?" : named) +
                           "\" is not read (UTF-8 or ISO-8859-1)");
        }
    }
    const Lines lines(text);
    if (!result)
        return failure(std::string("not well-formed XML: ") + result.description() + " at line " +
                       std::to_string(lines.at(result.offset)) + " (byte " +
                       std::to_string(result.offset) + ")");
    const pugi::xml_node root = parsed.document_element();
    if (!root) return failure("no document element");
    // pugixml accepts several top-level elements and document_element returns the first, so the
    // others would be dropped silently without this count.
    int elements = 0;
    for (const pugi::xml_node& top : parsed.children())
        elements += top.type() == pugi::node_element;
    if (elements > 1) return failure("not well-formed XML: more than one document element");
    XmlDocument document;
    document.root.emplace();
    // A fault deep in the copy discards the half-built tree, since failure starts a new document.
    if (std::string fault = copy_element(root, 1, lines, *document.root); !fault.empty())
        return failure(fault);
    return document;
}

XmlDocument PugiXmlReader::read_file(std::string_view name) {
    const std::filesystem::path relative(name);
    if (relative.empty() || relative.is_absolute()) return failure("not a content file name");
    // A ".." is refused wherever it stands, even in "a/../b.xml", which would stay inside the
    // folder.
    for (const auto& part : relative)
        if (part == "..") return failure("not a content file name");
    const std::filesystem::path path = folder_ / relative;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return failure("cannot read " + path.string() + ": " + error.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes)
        return failure(path.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                       " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that shrank since its size was taken gives a short read and fails here; an empty one
    // passes and is refused by read_text.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return failure("cannot read " + path.string());
    XmlDocument document = read_text(text);
    if (!document.root) document.error = path.string() + ": " + document.error;
    return document;
}

}  // namespace vk
