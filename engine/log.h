// The debug log: every line the game writes, kept so tests and flows can read them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void write(std::string_view text);    // the game's own debug lines
    static void warning(std::string_view text);  // something odd but handled
    static void error(std::string_view text);    // something failed; the game goes on

    static const std::vector<LogLine>& lines();
    static bool contains(std::string_view exact_text);
    static void clear();

    // Echo new warnings and errors to stderr (the app turns this on; tests keep it quiet). The
    // debug lines are echoed too only when verbose (--verbose or --debug-build).
    static void set_echo(bool echo);
    static void set_verbose(bool verbose);
    static bool verbose();

private:
    static void add(LogLevel level, std::string_view text);
};

}  // namespace vk
