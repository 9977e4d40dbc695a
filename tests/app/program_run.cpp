/*
 * Starts a program with its standard streams redirected, waits for it to end, then reads back what
 * it wrote. Output goes through files in the scratch directory rather than pipes, so a child that
 * prints a lot cannot block while the parent sits in waitpid. Each run truncates those files, so
 * runs that overlap need separate scratch directories.
 */
#include "tests/app/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace vk::testing {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun run_program(const std::vector<std::string>& args, const ProgramSetup& setup) {
    const std::filesystem::path out_file = setup.scratch / "stdout.txt";
    const std::filesystem::path err_file = setup.scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // File actions run in the order added, so a relative scratch path is opened before the
    // directory changes and read_all finds the same files.
    if (setup.work_dir) posix_spawn_file_actions_addchdir_np(&actions, setup.work_dir->c_str());

    std::vector<std::string> words{setup.program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // An env that is present but empty starts the child with no variables, while an absent one
    // passes on this process's environ.
    std::vector<std::string> env_copy = setup.env.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& entry : env_copy)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    ProgramRun result;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, setup.program.c_str(), &actions, nullptr, argv.data(),
                                     setup.env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << setup.program;
        return result;
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // A child killed by a signal skips this and keeps status -1.
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.out = read_all(out_file);
    result.err = read_all(err_file);
    return result;
}

}  // namespace vk::testing

