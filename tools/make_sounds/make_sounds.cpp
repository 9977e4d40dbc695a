// Writes the game's generated sounds: make_sounds [OUT_DIR] (data/sounds of the source tree by
// default). Run it after changing a recipe and commit the files it writes.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/make_sounds/sound_recipes.h"

// Stops with 1 at the first folder or file that fails, leaving the files already written in place.
int main(int argc, char** argv) {
    const std::filesystem::path out_dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(VK_SOURCE_DATA_DIR) / "sounds";
    std::error_code error;
    // With an error code passed in, failures are reported here instead of thrown, and a folder
    // that already exists is no error.
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", out_dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    size_t total = 0;
    for (const auto& sound : vk::sounds::make_all_sounds()) {
        const auto bytes = vk::sounds::encode_wav(sound.samples, vk::sounds::kSoundRate);
        const std::filesystem::path file = out_dir / (sound.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open too, since writing to a stream that did not open leaves it failed.
        if (!out) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        total += bytes.size();
        // The length is samples over rate, as a double to keep the fraction: half of kSoundRate in
        // samples prints 0.50.
        std::printf("%-24s %6.2f s %8zu bytes\n", sound.name.c_str(),
                    static_cast<double>(sound.samples.size()) / vk::sounds::kSoundRate,
                    bytes.size());
    }
    std::printf("total %zu bytes in %s\n", total, out_dir.c_str());
    return 0;
}
