/*
 * Builds the table of flow commands and carries out the general ones: time, scenes, saved keys,
 * log, messages and screenshots. A table entry pairs a check, which sees just the words of a line,
 * with a handler, which acts on the engine through a FlowContext. Handlers unwrap optionals and
 * index arguments on the strength of that check and the entry's argument counts, so the three must
 * be changed together. Time moves on when a handler calls run_frame; the expect commands here run
 * no frame and judge the state as it stands. A handler reports back with a FlowStep, whose text
 * starts with the file and line.
 */
#include "app/flow/commands.h"

#include <cmath>
#include <cstdio>

#include "app/flow/car_commands.h"
#include "app/flow/key_commands.h"
#include "app/flow/ui_commands.h"
#include "app/flow/values.h"
#include "app/frontend.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace vk {

// --- context ------------------------------------------------------------------------------------

bool FlowContext::run_frame() {
    // A frame that reports the end of the game is not counted. Handlers must stop on false and
    // turn it into their own message.
    if (!frontend.run_frame(engine)) return false;
    ++frames_run_;
    return true;
}

std::string FlowContext::where() const {
    return flow.file + ":" + std::to_string(command.line);
}

FlowStep FlowContext::fail(std::string_view expected, std::string_view actual) const {
    return {FlowStep::Kind::Failed,
            where() + ": expected " + std::string(expected) + " but " + std::string(actual)};
}

FlowStep FlowContext::fail_with(std::string_view what) const {
    return {FlowStep::Kind::Failed, where() + ": " + std::string(what)};
}

// A kind apart from Failed, for a mistake in the line itself that shows up only once the scene is
// known, such as a `send` argument of the wrong kind.
FlowStep FlowContext::malformed(std::string_view what) const {
    return {FlowStep::Kind::Malformed, where() + ": malformed flow: " + std::string(what)};
}

// --- table --------------------------------------------------------------------------------------

void FlowCommandTable::add(FlowCommandDef def) {
    // The key needs its own copy, because `def` is moved away, name included, in the call below.
    // Adding a name a second time replaces the earlier entry.
    std::string name = def.name;
    commands_.insert_or_assign(std::move(name), std::move(def));
}

// Swaps just the handler; usage text, argument counts and check stay as they were added. An
// unknown name gives false and leaves the table unchanged.
bool FlowCommandTable::set_handler(std::string_view name, FlowHandler run) {
    auto it = commands_.find(name);
    if (it == commands_.end()) return false;
    it->second.run = std::move(run);
    return true;
}

// The pointer leads into the table and must not be kept longer than the table lives.
const FlowCommandDef* FlowCommandTable::find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> FlowCommandTable::names() const {
    std::vector<std::string> names;
    for (const auto& [name, def] : commands_)
        names.push_back(name);
    return names;
}

// When the result is empty, `why_not` holds the reason; on success it is left untouched. It is
// written without a null test, so callers must pass a real string.
std::optional<MessageArg> read_handler_arg(Engine& engine, ArgKind kind, std::string_view word,
                                           std::string* why_not) {
    auto refuse = [&](const char* what) -> std::optional<MessageArg> {
        *why_not = quoted_for_message(word) + " is not " + what;
        return std::nullopt;
    };
    switch (kind) {
        case ArgKind::None:
            *why_not = "the handler takes no argument";
            return std::nullopt;
        case ArgKind::Int:
            if (auto value = read_int(word)) return MessageArg(*value);
            return refuse("an int");
        case ArgKind::Float:
            if (auto value = read_number(word)) return MessageArg(static_cast<float>(*value));
            return refuse("a number");
        case ArgKind::Bool:
            if (auto value = read_flag(word)) return MessageArg(*value);
            return refuse("true or false");
        case ArgKind::Text:
            return MessageArg(std::string(word));
        case ArgKind::Node:
            // The name is looked up at the moment of sending, so the node must be active by then.
            if (SceneNode* node = engine.find_by_name(word)) return MessageArg(node);
            return refuse("the name of an active node");
    }
    // Reached only when `kind` holds a value outside the cases above.
    return refuse("a known kind of argument");
}

// --- shared checks ------------------------------------------------------------------------------

namespace {

// %g keeps six significant digits and drops trailing zeros: 1.50 prints as 1.5, and 1234567 as
// 1.23457e+06. Good for messages, not for storing values.
std::string format_number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Like the other checks, returns what is wrong, or an empty string when the word is fine. A quoted
// \"5\" is refused, since quotes mark a text.
std::string check_seconds(const FlowArg& arg) {
    auto seconds = read_number(arg.text);
    if (arg.quoted || !seconds) return quoted_for_message(arg.text) + " is not a number of seconds";
    if (*seconds < 0.0) return "seconds cannot be negative";
    if (*seconds > kMaxFlowSeconds)
        return "at most " + format_number(kMaxFlowSeconds) + " seconds in one command";
    return {};
}

// Reads args[0] without a size test, so it belongs only on commands that require at least one
// argument.
std::string check_first_seconds(const FlowCommand& command) {
    return check_seconds(command.args[0]);
}

bool is_car_control(std::string_view name) {
    return name == "left" || name == "right" || name == "gas" || name == "brake";
}

// Serves both `hold` and `release`. The seconds are looked at only when a second word is there,
// which `release` does not allow.
std::string check_control(const FlowCommand& command) {
    if (!is_car_control(command.args[0].text))
        return quoted_for_message(command.args[0].text) +
               " is not a car control (left, right, gas or brake)";
    if (command.args.size() > 1) return check_seconds(command.args[1]);
    return {};
}

// --- frames and time ----------------------------------------------------------------------------

FlowStep run_frames(FlowContext& context) {
    const int64_t count = *read_whole_number(context.arg(0));
    // `done` counts completed frames, so if the third of five ends the game, the message says it
    // ended after 2. A count of 0 runs nothing and succeeds.
    for (int64_t done = 0; done < count; ++done)
        if (!context.run_frame())
            return context.fail(std::to_string(count) + " frames",
                                "the game ended after " + std::to_string(done));
    return FlowStep::next();
}

// Runs frames until `clock` (game or real time) has moved on by `seconds`. The end is a deadline,
// measured the way routines measure theirs, so `wait 1` sees a routine's 1 s wait finish. A wait
// that makes no headway (game time paused) is called stuck after a budget of real time instead of
// hanging the run.
FlowStep wait_for(FlowContext& context, double seconds, const char* clock_name,
                  const double& clock) {
    // `clock` must stay a reference to a field of the engine's Time: frames move that field on,
    // and a copy would stand still and run the loop into its budget.
    const Time& time = context.engine.time();
    const double start = clock;
    const double deadline = clock + seconds;
    const double real_start = time.real_time;
    // `wait 2` may take 20 s of real time plus the grace. At time scale 0.5 it needs about 4 s and
    // passes; at a scale well under a tenth it can run out of budget although game time still
    // moves.
    const double budget = seconds * 10.0 + kWaitGraceSeconds;
    // A front-end that does not move real time on still ends: four frames per budget step.
    const int64_t frame_budget = static_cast<int64_t>(budget / Time::kFixedFrame) * 4 + 60;
    const std::string expected = format_number(seconds) + " s of " + clock_name + " to pass";
    // The slack absorbs rounding: a sum of many frame steps can land a hair below the deadline,
    // which would cost one more frame.
    for (int64_t frames = 0; clock < deadline - Time::kDeadlineSlack; ++frames) {
        const double real_spent = time.real_time - real_start;
        if (real_spent > budget || frames > frame_budget) {
            char actual[160];
            std::snprintf(actual, sizeof actual,
                          "only %.3f s passed in %.1f s of real time (time scale %g)",
                          clock - start, real_spent, time.time_scale);
            return context.fail(expected, actual);
        }
        if (!context.run_frame())
            return context.fail(expected,
                                "the game ended after " + format_number(clock - start) + " s");
    }
    return FlowStep::next();
}

FlowStep run_wait(FlowContext& context) {
    return wait_for(context, *read_number(context.arg(0)), "game time",
                    context.engine.time().game_time);
}

// Here the watched clock is real time itself, so the deadline comes before the real-time budget;
// what catches a clock that stands still is the frame budget.
FlowStep run_wait_real(FlowContext& context) {
    return wait_for(context, *read_number(context.arg(0)), "real time",
                    context.engine.time().real_time);
}

// --- scenes -------------------------------------------------------------------------------------

std::string known_scenes(const Engine& engine) {
    std::string list;
    for (const auto& name : engine.scene_names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

FlowStep run_load(FlowContext& context) {
    const std::string& name = context.arg(0);
    Engine& engine = context.engine;
    // Tested before the engine is asked to load, so a misspelt name ends in a message that lists
    // the known scenes.
    if (!engine.has_scene(name))
        return context.fail("a scene named " + quoted_for_message(name),
                            "there is none (scenes: " + known_scenes(engine) + ")");
    engine.load_scene(name);
    // The scene takes over at the end of a frame; the next line sees it in place.
    if (!context.run_frame()) return context.fail("scene '" + name + "' to load", "the game ended");
    return FlowStep::next();
}

FlowStep run_expect_scene(FlowContext& context) {
    const std::string& name = context.arg(0);
    const std::string& active = context.engine.active_scene_name();
    if (active == name) return FlowStep::next();
    return context.fail("scene " + quoted_for_message(name),
                        "the active scene is " + quoted_for_message(active));
}

// --- what is on screen and in the log -----------------------------------------------------------

FlowStep run_expect_active(FlowContext& context) {
    const std::string& name = context.arg(0);
    if (context.engine.find_by_name(name)) return FlowStep::next();
    return context.fail("node " + quoted_for_message(name) + " to be active",
                        "no node of that name is active");
}

FlowStep run_expect_inactive(FlowContext& context) {
    const std::string& name = context.arg(0);
    // The lookup finds active nodes only, so this also passes when no node of that name exists at
    // all; a misspelt name goes unnoticed.
    if (!context.engine.find_by_name(name)) return FlowStep::next();
    return context.fail("node " + quoted_for_message(name) + " to be inactive",
                        "a node of that name is active");
}

FlowStep run_expect_log(FlowContext& context) {
    const std::string& text = context.arg(0);
    if (Log::contains(text)) return FlowStep::next();
    const auto& lines = Log::lines();
    std::string recent;
    // Capped at the size so that the start index below cannot wrap around: 12 lines start at index
    // 7, and 3 lines start at 0.
    const size_t shown = std::min<size_t>(lines.size(), 5);
    for (size_t i = lines.size() - shown; i < lines.size(); ++i)
        recent += (recent.empty() ? "" : ", ") + quoted_for_message(lines[i].text);
    return context.fail(
        "the log line " + quoted_for_message(text),
        lines.empty() ? "the log is empty" : "it was not written (last lines: " + recent + ")");
}

// --- saved keys ---------------------------------------------------------------------------------

std::string check_set_pref(const FlowCommand& command) {
    const std::string& kind = command.args[1].text;
    // Numbers must be written bare, while a string value is accepted with or without quotes.
    const FlowArg& value = command.args[2];
    if (kind == "int") {
        if (value.quoted || !read_int(value.text))
            return quoted_for_message(value.text) + " is not a 32-bit int";
    } else if (kind == "float") {
        if (value.quoted || !read_number(value.text))
            return quoted_for_message(value.text) + " is not a number";
    } else if (kind != "string") {
        return "the kind must be int, float or string, not " + quoted_for_message(kind);
    }
    return {};
}

FlowStep run_set_pref(FlowContext& context) {
    const std::string& key = context.arg(0);
    const std::string& kind = context.arg(1);
    const std::string& value = context.arg(2);
    PrefStore& prefs = context.engine.prefs();
    // The check has let through int, float and string only, so the last branch is the string. A
    // float value is read as a double and narrowed here, which is why comparing it later needs a
    // tolerance.
    if (kind == "int")
        prefs.set_int(key, *read_int(value));
    else if (kind == "float")
        prefs.set_float(key, static_cast<float>(*read_number(value)));
    else
        prefs.set_string(key, value);
    return FlowStep::next();
}

std::string check_expect_pref(const FlowCommand& command) {
    const FlowArg& value = command.args[1];
    // Refuses only a word that looks like a range and is not a valid one, such as 5..1. Other
    // words pass as a number or a text, and quotes turn even \"5..1\" into plain text.
    if (!value.quoted && looks_like_range(value.text) && !read_range(value.text))
        return quoted_for_message(value.text) + " is not a range LO..HI of numbers with LO <= HI";
    return {};
}

// Names the stored type as well as the value, so a mismatch between int 5 and string \"5\" can be
// seen in the message.
std::string describe_pref(const PrefValue& value) {
    if (const int* as_int = std::get_if<int>(&value)) return "int " + std::to_string(*as_int);
    if (const float* as_float = std::get_if<float>(&value))
        return "float " + format_number(*as_float);
    return "string " + quoted_for_message(std::get<std::string>(value));
}

// 0.1 stored as a float reads back as about 0.1000000015, which is not equal to the double 0.1.
// The margin is absolute, the same for small and large values.
constexpr double kPrefTolerance = 1e-4;

// Whether a stored value matches what the line expects: a range, a number or a text.
bool pref_matches(const PrefValue& stored, const FlowArg& expected) {
    const std::string* stored_text = std::get_if<std::string>(&stored);
    // Quotes demand a stored string: \"5\" does not match int 5. A bare 5 matches int 5, float 5
    // and the string 5 alike.
    if (expected.quoted) return stored_text && *stored_text == expected.text;
    // Comes before the range is read, so a bare 1..3 matches a stored string only when that string
    // is literally 1..3.
    if (stored_text) return *stored_text == expected.text;
    const double number = std::holds_alternative<int>(stored)
                              ? static_cast<double>(std::get<int>(stored))
                              : static_cast<double>(std::get<float>(stored));
    // Both ends belong to the range, so int 3 lies in 1..3. The tolerance widens the ends for ints
    // too, but is too small to let in a neighbouring whole number when the ends are whole.
    if (auto range = read_range(expected.text))
        return number >= range->low - kPrefTolerance && number <= range->high + kPrefTolerance;
    auto wanted = read_number(expected.text);
    // A bare word that is no number, compared with a stored number, is a mismatch and not a
    // malformed line.
    if (!wanted) return false;
    // Ints are compared exactly: 3.00005 does not match int 3, though it would match a stored
    // float 3.
    if (std::holds_alternative<int>(stored)) return number == *wanted;
    return std::abs(number - *wanted) <= kPrefTolerance;
}

FlowStep run_expect_pref(FlowContext& context) {
    const std::string& key = context.arg(0);
    // The whole argument is taken rather than its text, because the quoted flag decides how it is
    // compared and how the message shows it.
    const FlowArg& expected = context.command.args[1];
    const std::string wanted =
        "saved key " + quoted_for_message(key) +
        (looks_like_range(expected.text) && !expected.quoted
             ? " in " + expected.text
             : " to hold " + (expected.quoted ? quoted_for_message(expected.text) : expected.text));
    auto stored = context.engine.prefs().read(key);
    if (!stored) return context.fail(wanted, "it is not stored");
    if (pref_matches(*stored, expected)) return FlowStep::next();
    return context.fail(wanted, "it holds " + describe_pref(*stored));
}

FlowStep run_expect_missing_pref(FlowContext& context) {
    const std::string& key = context.arg(0);
    auto stored = context.engine.prefs().read(key);
    // What counts is whether the key is stored: a key holding 0 or an empty text is not missing.
    if (!stored) return FlowStep::next();
    return context.fail("saved key " + quoted_for_message(key) + " to be missing",
                        "it holds " + describe_pref(*stored));
}

std::string script_names(const SceneNode& node) {
    std::string names;
    for (size_t i = 0; i < node.script_count(); ++i)
        names += (names.empty() ? "" : ", ") + std::string(node.script(i)->class_name());
    return names.empty() ? "none" : names;
}

FlowStep run_send(FlowContext& context) {
    const std::string& tag = context.arg(0);
    const std::string& message = context.arg(1);
    SceneNode* node = context.engine.find_with_tag(tag);
    if (!node)
        return context.fail("an active node tagged " + quoted_for_message(tag), "there is none");

    // The first script that answers decides how the argument is read.
    const HandlerEntry* entry = nullptr;
    // Stops at the first script with a matching handler, so the order of scripts on the node
    // matters when several handle the same message with different argument kinds.
    for (size_t i = 0; i < node->script_count() && !entry; ++i)
        entry = node->script(i)->handlers().find(message);
    if (!entry)
        return context.fail(
            "a script on '" + node->name() + "' to handle " + quoted_for_message(message),
            "none does (scripts: " + script_names(*node) + ")");

    MessageArg arg;
    if (context.has_arg(2)) {
        std::string why_not;
        auto read = read_handler_arg(context.engine, entry->kind, context.arg(2), &why_not);
        // The kind of argument depends on the script found in the scene, so a bad word cannot be
        // caught by the table's check. A word given to a handler that takes none is refused here
        // too.
        if (!read) return context.malformed(message + ": " + why_not);
        arg = std::move(*read);
    } else if (entry->kind != ArgKind::None) {
        return context.malformed(message + " takes " + arg_kind_name(entry->kind) +
                                 ", and the line gives no argument");
    }
    // Without a third word `arg` goes out in its default state, which the branch above allows only
    // for a handler of kind None.
    send_message(node, message, arg);
    return FlowStep::next();
}

// --- the rest -----------------------------------------------------------------------------------

FlowStep run_screenshot(FlowContext& context) {
    std::string why_not;
    if (context.frontend.save_screenshot(context.arg(0), &why_not)) return FlowStep::next();
    return context.fail("to save a screenshot to " + quoted_for_message(context.arg(0)), why_not);
}

FlowHandler not_available(std::string name) {
    // The name is captured by copy, since the handler is kept in the table long after this call
    // has returned.
    return [name](FlowContext& context) {
        return context.fail_with(name + " is not available in this scene: it has no car controls");
    };
}

}  // namespace

// An entry lists the name, usage, least and most arguments, check and handler; an empty check
// leaves the argument counts as the entry's only rule. Order matters for the car commands: `hold`,
// `release` and `autopilot` are added first with placeholder handlers, which add_car_commands then
// replaces by name. Adding them after that call would put the placeholders back.
FlowCommandTable FlowCommandTable::standard() {
    FlowCommandTable table;
    table.add({"load", "load SCENE", 1, 1, {}, run_load});
    table.add({"frames", "frames N", 1, 1,
               [](const FlowCommand& command) -> std::string {
                   auto count = read_whole_number(command.args[0].text);
                   // The missing value is tested before it is dereferenced, so the order of these
                   // conditions must stay.
                   if (command.args[0].quoted || !count || *count < 0)
                       return quoted_for_message(command.args[0].text) +
                              " is not a whole number of frames";
                   if (*count > kMaxFlowFrames)
                       return "at most " + std::to_string(kMaxFlowFrames) +
                              " frames in one command";
                   return {};
               },
               run_frames});
    table.add({"wait", "wait SECONDS", 1, 1, check_first_seconds, run_wait});
    table.add({"wait-real", "wait-real SECONDS", 1, 1, check_first_seconds, run_wait_real});
    add_ui_commands(table);
    add_key_commands(table);
    table.add({"send", "send TAG MESSAGE [ARG]", 2, 3, {}, run_send});
    table.add({"hold", "hold left|right|gas|brake [SECONDS]", 1, 2, check_control,
               not_available("hold")});
    table.add(
        {"release", "release left|right|gas|brake", 1, 1, check_control, not_available("release")});
    table.add(
        {"autopilot", "autopilot SECONDS", 1, 1, check_first_seconds, not_available("autopilot")});
    add_car_commands(table);  // they fail with "not available" where a scene has no car controls
    // Exactly three words are required, which is what lets the check and the handler index up to
    // the third without a size test.
    table.add(
        {"set-pref", "set-pref KEY int|float|string VALUE", 3, 3, check_set_pref, run_set_pref});
    table.add(
        {"expect-pref", "expect-pref KEY VALUE|LO..HI", 2, 2, check_expect_pref, run_expect_pref});
    table.add(
        {"expect-missing-pref", "expect-missing-pref KEY", 1, 1, {}, run_expect_missing_pref});
    table.add({"expect-active", "expect-active NAME", 1, 1, {}, run_expect_active});
    table.add({"expect-inactive", "expect-inactive NAME", 1, 1, {}, run_expect_inactive});
    table.add({"expect-log", "expect-log \"LINE\"", 1, 1, {}, run_expect_log});
    table.add({"expect-scene", "expect-scene NAME", 1, 1, {}, run_expect_scene});
    table.add({"screenshot", "screenshot FILE", 1, 1, {}, run_screenshot});
    // Runs no frame; the returned step alone carries the request to stop.
    table.add({"quit", "quit", 0, 0, {}, [](FlowContext&) { return FlowStep::quit(); }});
    return table;
}

}  // namespace vk
