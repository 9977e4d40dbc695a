/*
 * Settles a leftover prize inside one change, so the coins and the cleared debt are saved together
 * and it is paid once.
 */
#include "state/wheel_prize.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

int pay_owed_wheel_prize(PrefStore& prefs) {
    if (!prefs.has(keys::wheel_prize_owed)) return 0;
    PrefChange payout(prefs);
    const int owed = std::max(0, prefs.get_int(keys::wheel_prize_owed));
    // Near the int limit fewer coins may be added than the `owed` returned.
    prefs.set_int(keys::total_coins, add_saturated(prefs.get_int(keys::total_coins), owed));
    prefs.remove(keys::wheel_prize_owed);
    Log::write("fortune wheel: the turn cut short last time pays its " + std::to_string(owed) +
               " coins");
    return owed;
}

}  // namespace vk
