// Runs the real `vorrakin` binary as a separate process and collects its exit status and output,
// as the program tests need it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk::testing {

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally (a crash)
    std::string out;
    std::string err;
};

struct ProgramSetup {
    std::filesystem::path scratch;                  // stdout and stderr are kept here
    std::optional<std::vector<std::string>> env;    // replaces the environment when given
    std::optional<std::filesystem::path> work_dir;  // where it runs (screenshots land there)
    std::string program = VK_BINARY_PATH;           // another program: a path, or a name on PATH
};

ProgramRun run_program(const std::vector<std::string>& args, const ProgramSetup& setup);

std::string read_all(const std::filesystem::path& path);

}  // namespace vk::testing
