// `vorrakin --check-content --drive`: every level raced by the autopilot with every car, as a
// player's race runs (the start button, the countdown, the car's own buttons), and each one that
// is not won within three times its par listed with where the car was left. A level the check
// of its file cannot fault may still be one nobody can win: this finds those.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>

namespace vk {

struct RaceContent;

struct DriveResult {
    int mode = 1;
    int level = 1;
    int car = 1;
    bool won = false;
    bool lost = false;      // the race ended lost (a fall whose revive ran out)
    double seconds = 0.0;   // of driving, from GO to the end or to the limit
    double limit = 0.0;     // three times the level's par
    glm::vec3 where{0.0f};  // the car when the race ended or the limit came
    float kmh = 0.0f;
    std::string problem;  // the race could not be run at all
};

// One race of `level` in list `mode` with car `car`, in an engine of its own.
DriveResult drive_level(const std::shared_ptr<const RaceContent>& content, int mode, int level,
                        int car, double limit);

// Drives every level of every list (only `mode`'s with `mode`, only that level with `level`)
// with every car, on as many processes as the machine has cores, and prints one line per race
// that was not won in time, then `drive: N races, M not won`. Exit status 0 when every race was
// won, 1 when not.
int drive_every_level(const std::filesystem::path& data_dir, std::optional<int> mode,
                      std::optional<int> level, std::ostream& out);

}  // namespace vk
