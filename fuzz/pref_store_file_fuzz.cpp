// Feeds arbitrary bytes to the progress store as if they were the file on disk: opening must never
// crash, and whatever store results must answer reads and take writes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "platform/sqlite_pref_store.h"
#include "state/saved_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("vk_pref_fuzz_" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "progress.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vk::OpenedPrefStore opened = vk::open_pref_store(file);
    for (const auto& key : vk::plain_saved_keys()) {
        (void)opened.store->get_int(key.name);
        (void)opened.store->get_string(key.name);
    }
    opened.store->set_int(vk::keys::total_coins, 10);
    opened.store->flush();
    vk::Log::clear();
    return 0;
}
