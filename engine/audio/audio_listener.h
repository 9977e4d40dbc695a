// AudioListener: the class-wide ears of the game. Its volume scales every source, and its pause
// flag holds every voice where it is (they carry on when it is cleared).
#pragma once

namespace vk {

struct AudioListener {
    static inline float volume = 1.0f;  // read clamped to 0..1; NaN reads as 0
    static inline bool pause = false;

    static float effective_volume();
};

}  // namespace vk
