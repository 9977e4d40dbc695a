// Custom_Interstitial: the house interstitial. For now only the run-wide flag that one is on
// screen, which the sliding menu panels wait under.
#pragma once

namespace vk {

struct Custom_Interstitial {
    static inline bool custom_ins_started = false;
};

}  // namespace vk
