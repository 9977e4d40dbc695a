// What a player has earned on each level: its stars (a digit per level in the list's star string)
// and its best time (a key of its own per level). Both only ever get better.
#pragma once

#include <optional>
#include <string>

namespace vk {

class PrefStore;

inline constexpr int kMostStars = 3;
inline constexpr int kLevelsWithStars = 30;  // a star string holds levels 1 to 30

// Stars for a win in `seconds`: three inside `par_three`, two inside `par_two`, else one. A level
// without par times (0) gives three.
int stars_for_time(double seconds, float par_three, float par_two);

// The stars saved for a level (0 to 3); a missing, short or damaged string reads as none.
int saved_stars(const PrefStore& prefs, int mode, int level);
// Raises the level's digit to `stars` if that is more, mending a short or damaged string.
void raise_saved_stars(PrefStore& prefs, int mode, int level, int stars);

// "best_time_<list>_<level>", e.g. "best_time_normal_4"; "" for a list the game does not have.
std::string best_time_key(int mode, int level);
// The best time saved for a level, if any that makes sense (a positive number of seconds).
std::optional<double> saved_best_time(const PrefStore& prefs, int mode, int level);
// Keeps `seconds` if it beats the saved best (or there is none): true when it did.
bool record_time(PrefStore& prefs, int mode, int level, double seconds);

// Earned stars as marks, filled for each earned: "◆◆◇".
std::string star_marks(int stars);

}  // namespace vk
