// links: the run-wide outside addresses (rate us, more games, privacy). Empty until the promotion
// settings fill them; an empty address opens nothing.
#pragma once

#include <string>

namespace vk {

struct links {
    static inline std::string rate_us_link;
    static inline std::string more_games_link;
    static inline std::string more_games_link1;
    static inline std::string privacy_link;
};

}  // namespace vk
