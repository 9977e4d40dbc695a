// The flow parser: what a line reads as, and which line and mistake a malformed file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/flow.h"
#include "app/flow/commands.h"

namespace vk {
namespace {

// Built on the first call and then shared by the tests here. It is const, so a test that needs
// another command makes a table of its own, as ExtraCommandsComeFromTheTable does.
const FlowCommandTable& commands() {
    static const FlowCommandTable table = FlowCommandTable::standard();
    return table;
}

// The fixed name "test.flow" is what the prefix check in NamesTheLineAndTheMistake expects. Taking
// a string_view lets a test pass text with a NUL byte in it, since the length travels with the
// pointer.
FlowParseResult parse(std::string_view text) {
    return parse_flow(text, "test.flow", commands());
}

TEST(FlowParser, ReadsCommentsQuotesAndLineNumbers) {
    auto result = parse(
        "# a comment line\n"
        "\n"
        "load flow_lab   # trailing comment\n"
        "\tpress lab_counter.add 5\r\n"
        "expect-text \"count: 5 # not a comment\"\n"
        "expect-log \"said \\\"hi\\\" \\\\ back\"\n"
        "expect-text \"\"\n"
        "quit");
    ASSERT_TRUE(result.flow) << result.error.message();
    const auto& lines = result.flow->commands;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].name, "load");
    EXPECT_EQ(lines[0].args[0].text, "flow_lab");
    EXPECT_EQ(lines[1].line, 4);
    ASSERT_EQ(lines[1].args.size(), 2u);
    // This line starts with a tab and ends in \r\n. Neither may leak into a word: a kept \r would
    // make the argument "5\r".
    EXPECT_EQ(lines[1].args[1].text, "5");
    EXPECT_FALSE(lines[1].args[1].quoted);
    EXPECT_EQ(lines[2].args[0].text, "count: 5 # not a comment");
    EXPECT_TRUE(lines[2].args[0].quoted);
    EXPECT_EQ(lines[3].args[0].text, "said \"hi\" \\ back");
    // An empty pair of quotes is still an argument, with empty text. Dropping it would leave
    // expect-text without the one it needs.
    EXPECT_EQ(lines[4].args[0].text, "");
    EXPECT_EQ(lines[5].name, "quit");
    // The last line has no newline after it and must be read all the same.
    EXPECT_EQ(lines[5].line, 8);
}

// Only parsing is checked here. No engine exists, so the scenes, nodes and scripts named in these
// lines need not exist either.
TEST(FlowParser, AcceptsEveryCommandOfTheLanguage) {
    const char* good[] = {
        "load startup",
        "frames 0",
        "frames 120",
        "wait 1.5",
        "wait 0",
        "wait-real 2",
        "press lab_counter.add",
        "press lab_counter.add 1",
        "press lab_echo.say \"two words\"",
        "send lab_echo ping",
        "send lab_echo say \"hello there\"",
        "hold gas",
        "hold left 0.5",
        "release brake",
        "hold-key left",
        "release-key enter",
        "autopilot 30",
        "set-pref coins int -20",
        "set-pref volume float 0.25",
        "set-pref name string \"Ada L\"",
        "set-pref name string bare",
        "expect-pref coins 20",
        "expect-pref volume 0.2..0.3",
        "expect-pref volume -1..1e2",
        "expect-pref name \"1..2\"",
        "expect-missing-pref nothing_here",
        "expect-text \"Score: 10\"",
        "expect-no-text Paused",
        "expect-active level_success_panel",
        "expect-inactive get_A_Life",
        "expect-log \"lab_timer: one second\"",
        "expect-scene main_menu",
        "screenshot shots/menu.png",
        "quit",
    };
    for (const char* line : good) {
        auto result = parse(line);
        EXPECT_TRUE(result.flow) << line << " -> " << result.error.message();
    }
}

struct MalformedCase {
    const char* text;
    int line;
    const char* says;  // part of the message
};

TEST(FlowParser, NamesTheLineAndTheMistake) {
    const MalformedCase cases[] = {
        {"jump 3", 1, "unknown command \"jump\""},
        {"load a\nLOAD b", 2, "unknown command \"LOAD\""},
        {"\"load\" a", 1, "starts with a command name"},
        {"load", 1, "load takes 1 argument, got 0"},
        {"load a b", 1, "got 2"},
        {"quit now", 1, "quit takes 0 arguments"},
        {"frames -1", 1, "\"-1\" is not a whole number of frames"},
        {"frames 1.5", 1, "not a whole number"},
        {"frames 12abc", 1, "not a whole number"},
        {"frames 99999999999999999999", 1, "not a whole number"},
        {"frames 20000000", 1, "at most"},
        {"frames \"5\"", 1, "not a whole number"},
        {"# ok\n\nwait soon", 3, "\"soon\" is not a number of seconds"},
        {"wait -2", 1, "cannot be negative"},
        {"wait nan", 1, "not a number of seconds"},
        {"wait inf", 1, "not a number of seconds"},
        {"wait 1e9", 1, "at most"},
        {"wait-real", 1, "takes 1 argument"},
        {"press add", 1, "\"add\" is not Script.handler"},
        {"press .add", 1, "is not Script.handler"},
        {"press lab_counter.", 1, "is not Script.handler"},
        {"press a.b 1 2", 1, "takes 1 to 2 arguments, got 3"},
        {"send lab_echo", 1, "takes 2 to 3 arguments"},
        {"hold jump", 1, "\"jump\" is not a car control"},
        {"hold gas soon", 1, "not a number of seconds"},
        {"release", 1, "takes 1 argument"},
        {"autopilot -1", 1, "cannot be negative"},
        {"set-pref coins int", 1, "takes 3 arguments"},
        {"set-pref coins integer 3", 1, "must be int, float or string"},
        {"set-pref coins int 3.5", 1, "\"3.5\" is not a 32-bit int"},
        {"set-pref coins int 4294967296", 1, "not a 32-bit int"},
        {"set-pref volume float loud", 1, "is not a number"},
        {"expect-pref volume 3..1", 1, "is not a range"},
        {"expect-pref volume 1..x", 1, "is not a range"},
        {"expect-pref volume", 1, "takes 2 arguments"},
        {"expect-text \"open", 1, "not closed"},
        {"expect-text \"a\"b", 1, "followed by a space"},
        {"expect-text a\"b\"", 1, "quote in the middle"},
        {"expect-text two words", 1, "takes 1 argument, got 2"},
        {"expect-scene", 1, "takes 1 argument"},
        {"screenshot", 1, "takes 1 argument"},
        {"click 10", 1, "takes 2 arguments, got 1"},
        {"click 10 left", 1, "\"left\" is not a window coordinate"},
        {"click -1 10", 1, "\"-1\" is not a window coordinate"},
        {"click 10 99999", 1, "\"99999\" is not a window coordinate"},
        {"click \"10\" 10", 1, "is not a window coordinate"},
        {"hold-key jump", 1, "\"jump\" is not a key the game reads (left, right, up"},
        {"hold-key \"left\"", 1, "is not a key the game reads"},
        {"hold-key left 1", 1, "takes 1 argument, got 2"},
        {"release-key", 1, "takes 1 argument, got 0"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.text);
        // A case that parses has no error to look at, so the test stops here and names the text
        // that got through.
        ASSERT_FALSE(result.flow) << c.text;
        EXPECT_EQ(result.error.line, c.line) << c.text;
        const std::string message = result.error.message();
        EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " -> " << message;
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // message begins with this prefix. For the "wait soon" case it is "test.flow:3: malformed
        // flow: ".
        EXPECT_EQ(message.rfind("test.flow:" + std::to_string(c.line) + ": malformed flow: ", 0),
                  0u)
            << message;
    }
}

TEST(FlowParser, ShowsControlBytesEscapedInMessages) {
    // The length is given because a view made from the bare literal would end at the NUL, after
    // three bytes. The literal is split in two because "ad" are hex digits and would otherwise be
    // read as part of the \x00 escape.
    auto result =
        parse(std::string_view("lo\x01\x00"
                               "ad x",
                               7));
    ASSERT_FALSE(result.flow);
    // The doubled backslashes mean that the message holds the four visible characters \x01, not
    // the byte itself.
    EXPECT_NE(result.error.message().find("\"lo\\x01\\x00ad\""), std::string::npos)
        << result.error.message();
}

TEST(FlowParser, RefusesAnOversizedFlow) {
    // One byte over the limit, and all of it a single comment, so no command in the text can be
    // what is refused.
    std::string text(kMaxFlowBytes + 1, '#');
    auto result = parse(text);
    ASSERT_FALSE(result.flow);
    EXPECT_EQ(result.error.line, 0);
    EXPECT_NE(result.error.message().find("larger than"), std::string::npos);
}

TEST(FlowParser, FileThatCannotBeReadIsAClearError) {
    const auto folder = std::filesystem::temp_directory_path() / "vk_flow_parser_test";
    // This succeeds as well when an earlier run has left the folder behind.
    std::filesystem::create_directories(folder);

    auto missing = load_flow_file(folder / "missing.flow", commands());
    ASSERT_FALSE(missing.flow);
    // The words "malformed flow" follow the file name directly: an error without a line prints no
    // number.
    EXPECT_NE(missing.error.message().find("missing.flow: malformed flow: cannot read the flow"),
              std::string::npos)
        << missing.error.message();

    auto directory = load_flow_file(folder, commands());
    ASSERT_FALSE(directory.flow);
    EXPECT_NE(directory.error.message().find("it is a folder"), std::string::npos);

    const auto file = folder / "ok.flow";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load_flow_file opens the file. A named stream would need closing first.
    std::ofstream(file) << "frames 2\nexpect-scene flow_lab\n";
    auto loaded = load_flow_file(file, commands());
    ASSERT_TRUE(loaded.flow) << loaded.error.message();
    EXPECT_EQ(loaded.flow->file, file.string());
    EXPECT_EQ(loaded.flow->commands.size(), 2u);
    std::filesystem::remove_all(folder);
}

TEST(FlowParser, ExtraCommandsComeFromTheTable) {
    // A separate table, so that adding "honk" leaves the shared one alone. The last check proves
    // it: the same line is refused there.
    FlowCommandTable table = FlowCommandTable::standard();
    table.add({"honk", "honk TIMES", 1, 1, {}, [](FlowContext&) { return FlowStep::next(); }});
    EXPECT_TRUE(parse_flow("honk 3", "x.flow", table).flow);
    EXPECT_FALSE(parse_flow("honk 3", "x.flow", commands()).flow);
}

}  // namespace
}  // namespace vk
