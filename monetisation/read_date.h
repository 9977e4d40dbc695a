// read_date: the remote ad switch. 0 at start (house ads and most interstitials off) until the
// remote setting arrives; 1 on, 2 full.
#pragma once

namespace vk {

struct read_date {
    static inline int MyAdSettingValue = 0;
};

}  // namespace vk
