// Command-line flags are outside input too: any argument list gives options or a message and an
// exit status, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Arguments are the input split at NUL bytes, after the program's name.
    std::vector<std::string> words{"vorrakin"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    (void)vk::parse_options(static_cast<int>(argv.size()), argv.data());
    return 0;
}
