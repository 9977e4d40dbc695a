// A language file is a text file a player can edit: any bytes read as one give either a document
// the table rules load (wholly, or up to the first fault they name) or a reason, never a crash;
// whatever loads is valid UTF-8 and, shaped as Arabic, comes back as text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utf8.h"
#include "platform/fribidi_shaper.h"
#include "platform/pugixml_reader.h"
#include "state/language_table.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::PugiXmlReader reader("");
    const vk::XmlDocument document = reader.read_text(text);
    check(document.root.has_value() == document.error.empty());
    if (!document.root) return 0;
    vk::LanguageNames names;
    vk::LanguageTexts texts;
    std::vector<std::string> left_out;
    const std::string fault = vk::add_language_file(*document.root, names, texts, &left_out);
    check(names.size() <= 1);
    const size_t entries = texts.size() + left_out.size();
    check(fault.empty() ? names.size() == 1 && entries == document.root->children.size()
                        : entries <= document.root->children.size());
    for (const auto& [key, value] : texts)
        check(!vk::bad_utf8_at(key) && !vk::bad_utf8_at(value));
    vk::FribidiShaper shaper;
    for (const auto& [key, value] : texts) {
        const std::string shaped = shaper.shape_right_to_left(value);
        check(shaped.size() <= value.size() * 2 + 8);
    }
    return 0;
}
