// The saved date-time text (the fortune wheel's last free turn) comes back from the progress
// file: any text must parse to a sound calendar time or to nothing, and what parses must print
// back the same way.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = vk::parse_date_time(text);
    if (!parsed) return 0;
    const auto again = vk::parse_date_time(vk::format_date_time(*parsed));
    if (!again || vk::format_date_time(*again) != vk::format_date_time(*parsed)) std::abort();
    return 0;
}
