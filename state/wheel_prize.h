// A wheel turn or a slot play is decided when it starts: its prize is saved as owed in the same
// commit that takes its cost, and paid (and the debt cleared) in one commit when it stops. A run
// that ends mid-turn, killed or crashed, leaves the debt in the file; the next start pays it.
#pragma once

#include "engine/services/pref_store.h"

namespace vk {

// Pays a prize left owed by a turn that never stopped and clears the debt; returns the coins paid
// (0 when nothing was owed). A debt below zero or not a whole number is dropped without pay.
int pay_owed_wheel_prize(PrefStore& prefs);

}  // namespace vk
