// The fullscreen key and the window in step: the key decides at start unless a flag did, the
// settings switch moves the window, and F11 is saved.
#include <gtest/gtest.h>

#include "app/fullscreen_keeper.h"
#include "engine/services/memory_pref_store.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

TEST(FullscreenKeeper, TheKeyAndTheWindowFollowEachOther) {
    MemoryPrefStore prefs;
    prefs.set_int(keys::fullscreen, 1);
    FullscreenKeeper keeper(true);
    EXPECT_EQ(keeper.update(false, prefs), std::optional<bool>(true));  // the saved choice
    EXPECT_EQ(keeper.update(true, prefs), std::nullopt);

    prefs.set_int(keys::fullscreen, 0);  // the settings switch
    EXPECT_EQ(keeper.update(true, prefs), std::optional<bool>(false));
    EXPECT_EQ(keeper.update(false, prefs), std::nullopt);

    EXPECT_EQ(keeper.update(true, prefs), std::nullopt);  // F11
    EXPECT_EQ(prefs.get_int(keys::fullscreen), 1);

    // A --windowed flag wins at start; the key still works after.
    FullscreenKeeper flagged(false);
    EXPECT_EQ(flagged.update(false, prefs), std::nullopt);
    prefs.set_int(keys::fullscreen, 0);
    EXPECT_EQ(flagged.update(false, prefs), std::optional<bool>(false));

    // A stored value of another kind reads as a window.
    MemoryPrefStore odd;
    odd.set_string(keys::fullscreen, "yes");
    EXPECT_EQ(FullscreenKeeper(true).update(true, odd), std::optional<bool>(false));
}

}  // namespace
}  // namespace vk
