// XmlReader: reads the game's bundled XML files (the language tables) into a plain element tree.
//
// The files are named relative to the content folder the reader was given. A file that is missing,
// larger than the cap, or not well-formed XML gives no tree and an error saying why; the reader
// never throws. Files are UTF-8 unless their declaration says ISO-8859-1 (then they are turned into
// UTF-8); any other declared encoding, or a name or attribute that is not valid UTF-8, is refused
// with its line. Element texts are kept byte for byte: the caller judges each one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::string text;                                             // the element's own text
    std::vector<XmlElement> children;                             // child elements only
    int line = 0;  // where its start tag is in the file, from 1 (0 when not known)

    // The attribute's value, or nothing when the element has no such attribute.
    const std::string* attribute(std::string_view attribute_name) const {
        for (const auto& [key, value] : attributes)
            if (key == attribute_name) return &value;
        return nullptr;
    }
};

struct XmlDocument {
    std::optional<XmlElement> root;  // the document element, when the read worked
    std::string error;               // why there is no root; empty when there is one
};

class XmlReader {
public:
    // A language table is a few kilobytes; anything past this is not one of ours.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    virtual ~XmlReader() = default;

    // Reads the file at `name` inside the content folder.
    virtual XmlDocument read_file(std::string_view name) = 0;
    // Parses text already in memory (same caps as a file).
    virtual XmlDocument read_text(std::string_view text) = 0;
};

}  // namespace vk
