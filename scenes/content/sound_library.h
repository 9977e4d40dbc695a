// The game's sounds: their names, and turning a name into a clip the audio model can play.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "scenes/content/content_problem.h"

namespace vk {

// Every sound the game asks for by name; each is data/sounds/<name>.wav.
inline constexpr std::array<std::string_view, 27> kGameSoundNames = {
    "three",
    "two",
    "one",
    "go_go",
    "mission_accomplished",
    "generic_mission_fail",
    "explode",
    "heal",
    "engine_loop",
    "click",
    "pause",
    "start_game",
    "coin",
    "booster",
    "landing",
    "air_time",
    "checkpoint",
    "music_race",
    "back",
    "exit",
    "level_click",
    "career",
    "whoosh",
    "fire",
    "hit",
    "music_menu",
    "wheel_spin",
};

std::filesystem::path sound_file_path(const std::filesystem::path& data_dir, std::string_view name);

// The clip for data_dir/sounds/<name>.wav with its length from the WAV header. Never null: a
// missing or broken file logs one warning and gives a silent clip of length 0 (no file path, so
// the mixer does not complain about it a second time).
AudioClipPtr load_sound_clip(const std::filesystem::path& data_dir, const std::string& name);

// One problem for each game sound whose file cannot play (missing, empty, not a WAV, a rate or
// size no sound has): "data/sounds/click.wav: not a RIFF file". Such a sound stays silent, so the
// check lists it and the game says it at start.
std::vector<ContentProblem> check_sound_files(const std::filesystem::path& data_dir);

}  // namespace vk
