/*
 * Compares the window's state and the saved key with the values of the previous call to tell which
 * of them changed, and passes the change on to the other.
 */
#include "app/fullscreen_keeper.h"

#include "engine/services/pref_store.h"
#include "state/saved_keys.h"

namespace vk {

namespace {
bool saved_fullscreen(const PrefStore& prefs) {
    return prefs.get_int(keys::fullscreen, 0) != 0;
}
}  // namespace

std::optional<bool> FullscreenKeeper::update(bool window_is_fullscreen, PrefStore& prefs) {
    if (!started_) {
        started_ = true;
        last_key_ = saved_fullscreen(prefs);
        last_window_ = window_is_fullscreen;
        // When a flag decided instead, the differing key is only remembered, neither applied nor
        // overwritten.
        if (key_decides_ && last_key_ != window_is_fullscreen) {
            last_window_ = last_key_;
            return last_key_;
        }
        return std::nullopt;
    }
    // Tested before the key, so if both changed since the last call the window wins.
    if (window_is_fullscreen != last_window_) {
        // The player switched it with the window's own keys: remember that for the next start.
        last_window_ = window_is_fullscreen;
        last_key_ = window_is_fullscreen;
        prefs.set_int(keys::fullscreen, window_is_fullscreen ? 1 : 0);
        return std::nullopt;
    }
    const bool key = saved_fullscreen(prefs);
    if (key == last_key_) return std::nullopt;
    last_key_ = key;
    last_window_ = key;
    return key;
}

}  // namespace vk
