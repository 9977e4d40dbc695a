/*
 * Keeps log lines in memory in the order written and can echo them to stderr. The public writers
 * all go through add(); the echo flags change only what is printed, not what is kept.
 */
#include "engine/log.h"

#include <cstdio>

namespace vk {

namespace {
// Bounded so a long headless run cannot grow the log without limit.
constexpr size_t kMaxKeptLines = 100000;

// Built on first use, so logging works even from another file's static initialiser.
std::vector<LogLine>& storage() {
    static std::vector<LogLine> lines;
    return lines;
}
bool g_echo = false;
bool g_verbose = false;
}  // namespace

void Log::add(LogLevel level, std::string_view text) {
    auto& lines = storage();
    // Dropping the oldest 50000 at once means the costly shift happens once per 50000 lines rather
    // than on each new one.
    if (lines.size() >= kMaxKeptLines)
        lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back({level, std::string(text)});
    if (g_echo && (level != LogLevel::Info || g_verbose)) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

void Log::write(std::string_view text) {
    add(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    add(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    add(LogLevel::Error, text);
}

// This is the live list: a later log call may move or drop its elements, so hold no pointers into
// it.
const std::vector<LogLine>& Log::lines() {
    return storage();
}

bool Log::contains(std::string_view exact_text) {
    for (const auto& line : storage())
        if (line.text == exact_text) return true;
    return false;
}

void Log::clear() {
    storage().clear();
}
void Log::set_echo(bool echo) {
    g_echo = echo;
}
void Log::set_verbose(bool verbose) {
    g_verbose = verbose;
}
bool Log::verbose() {
    return g_verbose;
}

}  // namespace vk
