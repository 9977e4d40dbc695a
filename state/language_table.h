// The rules that turn one language file into the language manager's two tables.
//
// A file is a root element "Language" with "ID" (the language number) and "LANG" (its name), and
// child elements of any name, each with a "key" attribute and the translated text as content.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/xml_reader.h"

namespace vk {

using LanguageNames = std::map<int, std::string>;          // "ID" -> "LANG"
using LanguageTexts = std::map<std::string, std::string>;  // "key" -> text

// A decimal integer with an optional sign and surrounding spaces, within int; nothing otherwise.
std::optional<int> parse_language_id(std::string_view text);

// Adds the file's id and texts in document order. On the first fault it stops and says what is
// wrong; what was added before the fault stays. An empty result means the whole file went in.
// An entry whose text is not valid UTF-8 is left out, as if the file lacked its key (drawn, it
// would be a row of unknown letters), and said in `left_out`: "line 7: the text of \"coins\" ...".
std::string add_language_file(const XmlElement& root, LanguageNames& names, LanguageTexts& texts,
                              std::vector<std::string>* left_out = nullptr);

}  // namespace vk
