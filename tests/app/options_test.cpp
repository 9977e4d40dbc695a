// Command-line options: values land where they belong, and bad ones stop with status 2 and a
// message instead of running with nonsense.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "app/benchmark_run.h"
#include "app/options.h"

namespace vk {
namespace {

// Hands argument lists to parse_options and checks which of three outcomes follows: run with the
// options read, stop with status 0 and text to print, or stop with kBadUsage and an error. Options
// are read only once `run` has been asserted. The helper puts a program name in front, where
// main's argv has it, so that the first real argument is not skipped. The test of bad values
// builds its argv the same way by hand, because its cases hold vectors and not initializer lists.
OptionsResult parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"vorrakin"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The count alone marks the end; unlike main's argv, this array has no null pointer after the
    // last argument.
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptions, DefaultsWithoutFlags) {
    auto result = parse({});
    ASSERT_TRUE(result.run);
    const Options& o = result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.prefs_path);
    EXPECT_EQ(o.start_scene, "startup");
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.flow_file);
    EXPECT_EQ(o.data_dir, VK_SOURCE_DATA_DIR);
    EXPECT_FALSE(o.check_content);
}

TEST(AppOptions, ReadsEveryFlag) {
    // Values come in both spellings, `--width 800` and `--height=600`.
    auto result = parse({"--headless", "--prefs", "/tmp/p.db", "--debug-build", "--windowed",
                         "--width", "800", "--height=600", "--flow", "a.flow", "--dump-scene",
                         "--seed", "18446744073709551615", "--fixed-step", "--scene", "flow_lab",
                         "--frames", "30", "--check-content"});
    ASSERT_TRUE(result.run) << result.error;
    const Options& o = result.options;
    EXPECT_TRUE(o.headless);
    // The path is optional, and comparing it with a plain value also fails when it is empty.
    EXPECT_EQ(o.prefs_path, std::filesystem::path("/tmp/p.db"));
    EXPECT_TRUE(o.debug_build);
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.flow_file, std::filesystem::path("a.flow"));
    EXPECT_TRUE(o.dump_scene);
    // The largest 64-bit value, 2^64 - 1, would not survive being read as a signed number or a
    // double.
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_TRUE(o.fixed_step);
    EXPECT_EQ(o.start_scene, "flow_lab");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.check_content);
}

TEST(AppOptions, DemoRunsHeadless) {
    auto result = parse({"--demo"});
    ASSERT_TRUE(result.run);
    EXPECT_TRUE(result.options.demo);
    // Only --demo was given, so the flag has to switch headless on by itself.
    EXPECT_TRUE(result.options.headless);
}

TEST(AppOptions, BenchmarkIsAFixedStepRunOfTheBenchmarkScene) {
    auto plain = parse({"--benchmark"});
    ASSERT_TRUE(plain.run);
    EXPECT_TRUE(plain.options.benchmark);
    EXPECT_TRUE(plain.options.fixed_step);
    EXPECT_FALSE(plain.options.headless);  // the window, where there is a display
    EXPECT_EQ(plain.options.start_scene, kBenchmarkScene);

    // The benchmark scene is only a default; a scene named on the command line wins over it.
    auto chosen = parse({"--benchmark", "--scene", "flow_lab"});
    ASSERT_TRUE(chosen.run);
    EXPECT_EQ(chosen.options.start_scene, "flow_lab");
}

TEST(AppOptions, HelpAndVersionPrintAndStopWithZero) {
    auto help = parse({"--help"});
    // A false `run` does not mean a mistake by itself: the exit code tells help from bad usage.
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exit_code, 0);
    // Only the flags listed here are looked for, so a new flag is covered once it is added.
    for (const char* flag :
         {"--headless", "--prefs", "--data", "--debug-build", "--windowed", "--fullscreen",
          "--width", "--height", "--flow", "--dump-scene", "--seed", "--fixed-step", "--version",
          "--scene", "--demo", "--frames", "--benchmark"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

    auto version = parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_NE(version.output.find(VK_VERSION), std::string::npos) << version.output;
}

TEST(AppOptions, BadValuesStopWithStatusTwoAndSayWhich) {
    struct Case {
        std::vector<const char*> args;
        // Text the error must contain, so that the user learns which argument was wrong.
        const char* names;
    };
    // Besides values of the wrong kind, the cases cover numbers too large for their type, which
    // must be refused and not cut to fit, flags that exclude each other, a flag without its value,
    // and an argument that is no flag. Each case needs at least one argument, as args[0] labels
    // the failures.
    const Case cases[] = {
        {{"--width", "-5"}, "--width"},
        {{"--width", "0"}, "--width"},
        {{"--height", "wide"}, "--height"},
        {{"--width", "99999999999999"}, "--width"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--data", "/no/such/folder/anywhere"}, "--data"},
        {{"--prefs", ""}, "--prefs"},
        {{"--windowed", "--fullscreen"}, "--windowed"},
        {{"--demo", "--flow", "a.flow"}, "--demo"},
        {{"--benchmark", "--flow", "a.flow"}, "--benchmark"},
        {{"--benchmark", "--demo"}, "--benchmark"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--width"}, "--width"},
        {{"stray"}, "stray"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"vorrakin"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto result = parse_options(static_cast<int>(argv.size()), argv.data());
        EXPECT_FALSE(result.run) << c.args[0];
        EXPECT_EQ(result.exit_code, kBadUsage) << c.args[0];
        EXPECT_NE(result.error.find(c.names), std::string::npos)
            << c.args[0] << " -> " << result.error;
    }
}

}  // namespace
}  // namespace vk
