// FullscreenKeeper: keeps the window's fullscreen state and the saved "fullscreen" key in step.
// At start the key decides, unless a --fullscreen or --windowed flag did; after that a change of
// the key (the settings switch) changes the window, and a change of the window (F11, Alt+Enter)
// is saved in the key. The window asks once a frame; reads come from the store's cache.
#pragma once

#include <optional>

namespace vk {

class PrefStore;

class FullscreenKeeper {
public:
    explicit FullscreenKeeper(bool key_decides_at_start) : key_decides_(key_decides_at_start) {}

    // What the window should switch to now, or nothing to leave it as it is.
    std::optional<bool> update(bool window_is_fullscreen, PrefStore& prefs);

private:
    bool key_decides_;
    bool started_ = false;
    bool last_key_ = false;
    bool last_window_ = false;
};

}  // namespace vk
