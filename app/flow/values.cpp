/*
 * Turns words from flow lines into values, and words into printable text for messages. The readers
 * return nothing on bad input instead of throwing, and the narrower ones build on the wider:
 * read_int on read_whole_number, read_range on read_number.
 */
#include "app/flow/values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vk {

std::optional<int64_t> read_whole_number(std::string_view word) {
    int64_t value = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so stop must have reached the end. A
    // value too large for 64 bits comes back as an error.
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<int> read_int(std::string_view word) {
    auto value = read_whole_number(word);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> read_number(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars also reads "inf" and "nan"; the isfinite test refuses them.
    if (word.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> read_flag(std::string_view word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    return std::nullopt;
}

bool looks_like_range(std::string_view word) {
    return word.find("..") != std::string_view::npos;
}

std::optional<NumberRange> read_range(std::string_view word) {
    const size_t dots = word.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    // `1.5..2` is cut at the first ".." into 1.5 and 2. Equal ends are allowed, so `3..3` is a
    // range, while `5..1` is not.
    auto low = read_number(word.substr(0, dots));
    auto high = read_number(word.substr(dots + 2));
    if (!low || !high || *low > *high) return std::nullopt;
    return NumberRange{*low, *high};
}

std::string quoted_for_message(std::string_view word) {
    constexpr size_t kMaxShown = 60;
    std::string shown = "\"";
    for (size_t i = 0; i < word.size(); ++i) {
        // The limit counts bytes of the word before escaping, so exactly 60 are shown whole and
        // the 61st becomes "...".
        if (i == kMaxShown) {
            shown += "...";
            break;
        }
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
        // values below 0x20.
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            static const char* digits = "0123456789abcdef";
            shown += "\\x";
            // High half first, then low: byte 0x1b gives 1 and 11, shown as \x1b.
            shown += digits[c >> 4];
            shown += digits[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    shown += '"';
    return shown;
}

}  // namespace vk
