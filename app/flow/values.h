// Reading the values written in flow files: whole numbers, decimal numbers, flags and ranges.
// Every reader takes the whole word or nothing, so "12abc" is refused instead of read as 12.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

std::optional<int64_t> read_whole_number(std::string_view word);
std::optional<int> read_int(std::string_view word);        // fits a 32-bit int
std::optional<double> read_number(std::string_view word);  // finite; ints read too
std::optional<bool> read_flag(std::string_view word);      // true/false, 1/0

// "LO..HI", both ends numbers, LO <= HI.
struct NumberRange {
    double low = 0.0;
    double high = 0.0;
};
std::optional<NumberRange> read_range(std::string_view word);
bool looks_like_range(std::string_view word);  // has ".." in it

// A word as it can be shown in a message: quoted, control bytes escaped, long words cut short.
std::string quoted_for_message(std::string_view word);

}  // namespace vk
