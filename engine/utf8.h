// UTF-8 checks for text that comes from files a player can edit (the language tables).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Where the first byte that does not start a valid UTF-8 sequence is (a stray continuation byte,
// a cut-off or overlong sequence, a surrogate, a value past U+10FFFF); nothing when all is valid.
std::optional<size_t> bad_utf8_at(std::string_view text);

// ISO-8859-1 bytes as UTF-8: each byte is the code point of the same number.
std::string latin1_to_utf8(std::string_view text);

}  // namespace vk
