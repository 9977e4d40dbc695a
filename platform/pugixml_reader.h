// PugiXmlReader: the XmlReader over pugixml, reading files from one content folder.
#pragma once

#include <filesystem>

#include "engine/services/xml_reader.h"

namespace vk {

class PugiXmlReader : public XmlReader {
public:
    // Elements nested deeper than this are refused: the tree is copied recursively.
    static constexpr int kMaxDepth = 64;

    explicit PugiXmlReader(std::filesystem::path content_folder)
        : folder_(std::move(content_folder)) {}

    XmlDocument read_file(std::string_view name) override;
    XmlDocument read_text(std::string_view text) override;

private:
    std::filesystem::path folder_;
};

}  // namespace vk
