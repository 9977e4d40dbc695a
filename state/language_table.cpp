/*
 * Checks a parsed language file and copies it into the caller's two tables. The root's ID and name
 * are checked and entered first, then the entries one by one. A structural fault ends the work
 * with a message, while a badly encoded text costs only its own entry.
 */
#include "state/language_table.h"

#include <charconv>
#include <set>

#include "engine/utf8.h"

namespace vk {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::optional<int> parse_language_id(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: " +5 " gives 5, while "5a" and a number too large for int
    // give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string add_language_file(const XmlElement& root, LanguageNames& names, LanguageTexts& texts,
                              std::vector<std::string>* left_out) {
    if (root.name != "Language") return "the root element is <" + root.name + ">, not <Language>";
    const std::string* id_text = root.attribute("ID");
    const std::string* name = root.attribute("LANG");
    if (!id_text) return "<Language> has no ID";
    if (!name) return "<Language> has no LANG";
    const std::optional<int> id = parse_language_id(*id_text);
    if (!id) return "the ID \"" + *id_text + "\" is not a whole number";
    // The name goes in before any text, so a fault in a later entry leaves the language listed
    // with the texts read up to there.
    if (!names.emplace(*id, *name).second)
        return "the ID " + std::to_string(*id) + " is loaded already";
    std::set<std::string> refused;  // keys left out still count when a key comes twice
    for (size_t i = 0; i < root.children.size(); ++i) {
        const XmlElement& entry = root.children[i];
        const std::string* key = entry.attribute("key");
        if (!key) return "<" + entry.name + "> (entry " + std::to_string(i + 1) + ") has no key";
        // The texts table is the caller's, so a key left in it from an earlier file counts as a
        // repeat too; clear it before loading another language.
        if (texts.contains(*key) || refused.contains(*key))
            return "the key \"" + *key + "\" comes twice";
        if (bad_utf8_at(entry.text)) {
            refused.insert(*key);
            if (left_out)
                left_out->push_back("line " + std::to_string(entry.line) + ": the text of \"" +
                                    *key + "\" is not valid UTF-8");
            continue;
        }
        texts.emplace(*key, entry.text);
    }
    return {};
}

}  // namespace vk
