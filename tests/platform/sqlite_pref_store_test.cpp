/*
 * Checks the saved-preferences store against real SQLite files in a folder made for each test. The
 * usual path is to open a store, write, destroy it and open the same path again, which plays the
 * part of the next run; the first store has to be gone by then, because a second open while it
 * lives gives an in-memory store. What really reached the disk is checked by other routes:
 * separate SQLite connections, byte copies of the files and the row count. Work that may be
 * killed, hang, lose privileges or hit a size limit runs in a forked child that reports through a
 * pipe. Log lines are shared by the whole process, so tests that look for one depend on the log
 * being cleared first.
 */
#include "platform/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "engine/log.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards (write bits restored first).
class SqlitePrefStoreTest : public ::testing::Test {
protected:
    // mkdtemp fills in the X's in place, so it needs a writable string and the finished name is
    // then read back from it. The log is emptied because a line left by an earlier test could
    // satisfy a later check.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vk_prefs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "prefs.db";
        Log::clear();
    }
    // Deleting an entry needs write and search permission on the folder that holds it, and some
    // tests take those bits away. The iterator yields what is inside dir_ but not dir_ itself,
    // hence the separate call for it before remove_all.
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Two calls in one test mean two runs on the same file. Let the first result go out of scope
    // or reset its store before the second call, unless the clash itself is what is being tested.
    OpenedPrefStore open() { return open_pref_store(path_); }

    fs::path dir_;
    fs::path path_;
};

// Matches the start of a line, for messages whose tail holds a path or an error text that the test
// does not want to spell out.
bool logged_starting_with(std::string_view prefix) {
    for (const auto& line : Log::lines())
        if (line.text.starts_with(prefix)) return true;
    return false;
}

// Floats compare by bits so -0.0 and the exact value count; NaN equals NaN.
bool same_value(const PrefValue& a, const PrefValue& b) {
    // The index is the kind held by the variant, so int 1 and float 1.0f are different values
    // here. This check also makes the std::get<float>(b) below valid.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // NaN is unequal to itself under ==, so it is settled first; two NaNs match whatever their
        // payload bits are.
        if (std::isnan(*fa)) return std::isnan(fb);
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(fb);
    }
    // Only ints and strings get this far, and plain equality is exact for both.
    return a == b;
}

// Changes the file behind the store's back over a connection of its own. Returns an empty string
// on success and SQLite's error text otherwise, so callers compare with "". Without the CREATE
// flag a wrong path is not turned into a new database.
std::string run_sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDb owner(db);
    char* error = nullptr;
    std::string result;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        result = error ? error : "error";
        // The message was allocated by sqlite3_exec, so it has to go back through sqlite3_free,
        // after it has been copied into the result.
        sqlite3_free(error);
    }
    return result;
}

std::string integrity_check(const fs::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can leave a handle behind even when it fails, and that handle has to be
        // closed too.
        SqliteDb owner(db);
        return "cannot open";
    }
    SqliteDb owner(db);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
    // Declared after the connection's owner and therefore destroyed before it: a statement has to
    // be finalized before its connection is closed.
    SqliteStatement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return sqlite3_errmsg(db);
    return reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
}

// Counts what a separate reader sees in the file, whatever a live store holds in memory. Returns
// -1 when there is no prefs table: the prepare then leaves a null statement, and stepping that
// yields an error code instead of a row.
int64_t count_rows(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb owner(db);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &raw, nullptr);
    SqliteStatement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(raw, 0);
}

// Binary mode keeps the bytes exact for comparisons before and after. A file that cannot be opened
// reads as an empty string.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content and creates the file if needed, but not its folder. An empty view
// leaves a file of zero bytes.
void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds the main files that were moved aside, such as "prefs.db.damaged-" plus some suffix. A log
// or index file moved along with one is left out, so the size of the result is the number of
// damaged stores.
std::vector<fs::path> damaged_copies(const fs::path& path) {
    std::vector<fs::path> found;
    const std::string prefix = path.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Runs `body` in a child process and returns the failures it reported (empty when all held).
// Root cannot be refused a write, so a child that must meet file permissions drops to nobody.
std::string run_in_child(const std::function<void(std::string& failures)>& body, bool drop_root) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        // Each side closes the pipe end it does not use. If the parent kept its write end open,
        // its read loop would wait for an end of file that cannot come.
        close(fds[0]);
        std::string failures;
        // The group goes first: once the user is no longer root, the process may not change its
        // group any more. If either call fails the body is not run, since it would meet the wrong
        // permissions.
        if (drop_root && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            failures = "cannot drop root";
        if (failures.empty()) body(failures);
        // _exit ends the child without running the fixture's TearDown or any exit handlers, so the
        // folder is still there for the parent.
        if (!failures.empty() && ::write(fds[1], failures.data(), failures.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    // Reads until the child's end closes, and only then waits for the child. Waiting first could
    // hang on a report larger than the pipe holds, because the child would block in its write. A
    // read cut short by a signal is tried again.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal may not have reported anything, so the signal itself becomes a
    // failure. An alarm that goes off, for example, shows up as a death by SIGALRM.
    if (WIFSIGNALED(status)) report += "child died of signal " + std::to_string(WTERMSIG(status));
    return report;
}

// For use inside run_in_child, where a gtest failure would be recorded in the child and lost with
// it. Each condition that does not hold adds its phrase, so two failures read "values work in
// memory; nothing is created; ".
void check(std::string& failures, bool held, std::string_view what) {
    if (!held) failures += std::string(what) + "; ";
}

// --- Kinds, defaults and round trips ---

TEST_F(SqlitePrefStoreTest, MissingKeysReadAsTheKindsZeroOrTheReadersDefault) {
    auto opened = open();
    ASSERT_TRUE(opened.persistent);
    EXPECT_EQ(opened.message, "");
    PrefStore& store = *opened.store;

    struct Case {
        PrefKind kind;
        PrefValue zero;
        PrefValue fallback;
    };
    // The fallbacks differ from the zeros, so an overload that ignored its second argument would
    // be caught.
    const Case cases[] = {
        {PrefKind::Int, 0, -7},
        {PrefKind::Float, 0.0f, 2.5f},
        {PrefKind::String, std::string(), std::string("fallback")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pref_kind_name(c.kind));
        EXPECT_FALSE(store.has("missing"));
        switch (c.kind) {
            case PrefKind::Int:
                EXPECT_EQ(store.get_int("missing"), std::get<int>(c.zero));
                EXPECT_EQ(store.get_int("missing", std::get<int>(c.fallback)),
                          std::get<int>(c.fallback));
                break;
            case PrefKind::Float:
                EXPECT_EQ(store.get_float("missing"), std::get<float>(c.zero));
                EXPECT_EQ(store.get_float("missing", std::get<float>(c.fallback)),
                          std::get<float>(c.fallback));
                break;
            case PrefKind::String:
                EXPECT_EQ(store.get_string("missing"), std::get<std::string>(c.zero));
                EXPECT_EQ(store.get_string("missing", std::get<std::string>(c.fallback)),
                          std::get<std::string>(c.fallback));
                break;
        }
    }
    // Asked after all the reads above, so it also shows that reading with a default does not store
    // that default under the key.
    EXPECT_FALSE(store.kind_of("missing").has_value());
}

TEST_F(SqlitePrefStoreTest, EveryKindRoundTripsExactlyAcrossReopen) {
    using namespace std::string_literals;
    // Picked for what a conversion could lose: both ends of int, a tenth that binary cannot hold
    // exactly, the sign of -0.0f, and NaN, which SQLite turns into NULL when bound as a double.
    // The s suffix keeps the full length of text with a zero byte inside: "a\0b"s has three
    // characters, while a plain C string would end after the first.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"int_min", std::numeric_limits<int>::min()},
        {"int_max", std::numeric_limits<int>::max()},
        {"int_zero", 0},
        {"int_negative", -1},
        {"float_half", 0.5f},
        {"float_tenth", 0.1f},
        {"float_negative_zero", -0.0f},
        {"float_max", FLT_MAX},
        {"float_lowest", -FLT_MAX},
        {"float_denormal", std::numeric_limits<float>::denorm_min()},
        {"float_infinity", std::numeric_limits<float>::infinity()},
        {"float_nan", std::numeric_limits<float>::quiet_NaN()},
        {"string_empty", ""s},
        {"string_digits", "007"s},  // stays text, not the number 7
        {"string_stars", std::string(61, '0')},
        {"string_arabic", "\u0645\u0631\u062D\u0628\u0627"s},
        {"string_nul", "a\0b"s},
        {"string_long", std::string(100000, 'x')},
        // Keys are bound, never spliced into the SQL.
        {"", 1},
        {"it's \"quoted\"; DROP TABLE prefs; --", 2},
        {"key\0with nul"s, 3},
        {"\u043A\u043B\u044E\u0447", 4},
    };
    {
        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        // All writes come before the first read, so a key that wrongly shared a row with another,
        // say by being cut at its zero byte, would show the other's value.
        for (const auto& [key, value] : cases)
            opened.store->write(key, value);
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("same run: " + key);
            auto read = opened.store->read(key);
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE(same_value(*read, value));
        }
    }
    // The block above has closed the first store, so these values come from the file and not from
    // its memory.
    auto reopened = open();
    ASSERT_TRUE(reopened.persistent);
    EXPECT_EQ(reopened.message, "");
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("next run: " + key);
        auto read = reopened.store->read(key);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(same_value(*read, value));
    }
    // One row per case: no two keys ran together, and the key that contains a DROP TABLE was kept
    // as plain text.
    EXPECT_EQ(count_rows(path_), static_cast<int64_t>(cases.size()));
}

// The kinds are not converted into each other even where the value would fit: 5 read as float
// gives the default 4.5, not 5.0. The mismatch is logged, and the stored value stays as it was
// both in this run and in the next.
TEST_F(SqlitePrefStoreTest, ReadingAnotherKindGivesTheDefaultLogsAndKeepsTheValue) {
    struct Case {
        PrefValue stored;
        PrefKind read_as;
        std::string expected_line;
    };
    const std::vector<Case> cases = {
        {5, PrefKind::Float, "saved key 'k' holds int, read as float: using the default"},
        {5, PrefKind::String, "saved key 'k' holds int, read as string: using the default"},
        {0.5f, PrefKind::Int, "saved key 'k' holds float, read as int: using the default"},
        {std::string("yes"), PrefKind::Int,
         "saved key 'k' holds string, read as int: using the default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected_line);
        // The cases share one log and one key, so without this a line from an earlier case could
        // satisfy a later one.
        Log::clear();
        {
            auto opened = open();
            PrefStore& store = *opened.store;
            store.write("k", c.stored);
            switch (c.read_as) {
                case PrefKind::Int:
                    EXPECT_EQ(store.get_int("k", 42), 42);
                    break;
                case PrefKind::Float:
                    EXPECT_EQ(store.get_float("k", 4.5f), 4.5f);
                    break;
                case PrefKind::String:
                    EXPECT_EQ(store.get_string("k", "dflt"), "dflt");
                    break;
            }
            EXPECT_TRUE(Log::contains(c.expected_line));
            ASSERT_TRUE(store.read("k").has_value());
            EXPECT_TRUE(same_value(*store.read("k"), c.stored));
        }
        // Opened after the inner block closed the first store. The wrong read must not have
        // replaced the row in the file by the default either.
        auto reopened = open();
        ASSERT_TRUE(reopened.store->read("k").has_value());
        EXPECT_TRUE(same_value(*reopened.store->read("k"), c.stored));
    }
}

// The last write decides both value and kind. The check is made in the same run and again after a
// reopen, since the memory and the row have to change together.
TEST_F(SqlitePrefStoreTest, WritingAnotherKindReplacesTheKindAcrossReopen) {
    {
        auto opened = open();
        opened.store->set_int("switch", 1);
        opened.store->set_string("switch", "no");
        EXPECT_EQ(opened.store->kind_of("switch"), PrefKind::String);
    }
    auto reopened = open();
    EXPECT_EQ(reopened.store->kind_of("switch"), PrefKind::String);
    EXPECT_EQ(reopened.store->get_string("switch"), "no");
}

TEST_F(SqlitePrefStoreTest, RemoveForgetsTheKeyAcrossReopen) {
    {
        auto opened = open();
        opened.store->set_int("CounterForLevelStart", 3);
        opened.store->set_int("kept", 1);
        opened.store->remove("CounterForLevelStart");
        opened.store->remove("never_written");  // not an error
        EXPECT_FALSE(opened.store->has("CounterForLevelStart"));
    }
    auto reopened = open();
    EXPECT_FALSE(reopened.store->has("CounterForLevelStart"));
    EXPECT_EQ(reopened.store->get_int("kept"), 1);
    // Only "kept" is left, so the removed key's row is really deleted and the attempt on a key
    // that did not exist added none.
    EXPECT_EQ(count_rows(path_), 1);
}

// The main file alone is what survives a power cut once the unsynced log is lost.
TEST_F(SqlitePrefStoreTest, FlushPutsEveryWriteIntoTheMainFile) {
    auto opened = open();
    opened.store->set_string("LastSpinTime", "01/02/2024 10:00:00");
    opened.store->set_int("total_coins", 250);

    // Copies the main file without its "-wal" log, while the store is still open; closing the
    // store first would fold the log in and hide the difference.
    const fs::path copy = dir_ / "copy.db";
    fs::copy_file(path_, copy);
    // Either answer fits: -1 if even the table is still in the log, 0 if the table is there but
    // empty.
    EXPECT_LE(count_rows(copy), 0) << "before flush the writes are only in the log";
    // copy_file refuses to overwrite an existing file by default, so the second copy below needs
    // the name free.
    fs::remove(copy);

    EXPECT_GT(fs::file_size(path_.string() + "-wal"), 0u);
    opened.store->flush();
    // The log file has to exist still, with length 0: file_size would throw if it were gone.
    EXPECT_EQ(fs::file_size(path_.string() + "-wal"), 0u) << "the log is folded in and emptied";
    fs::copy_file(path_, copy);
    // The copy has a path of its own, so it can be opened while the original store is still in
    // use.
    auto from_copy = open_pref_store(copy);
    EXPECT_EQ(from_copy.store->get_string("LastSpinTime"), "01/02/2024 10:00:00");
    EXPECT_EQ(from_copy.store->get_int("total_coins"), 250);
}

// --- Killed mid-write ---

constexpr int kStormKeys = 30;

std::string storm_key(int64_t i) {
    return "storm_" + std::to_string(i % kStormKeys);
}

// Key i % 30 always holds the same kind; the value names the write that made it.
PrefValue storm_value(int64_t v) {
    switch (v % 3) {
        case 0:
            return static_cast<int>(v);
        case 1:
            return static_cast<float>(v);
        default:
            return std::to_string(v) + std::string(static_cast<size_t>(v % 300), 'x');
    }
}

// Writes until killed, reporting each write on `ack_fd` once the store has returned.
[[noreturn]] void storm_child(const fs::path& path, int ack_fd, int64_t base) {
    // Asks the kernel to kill this process when its parent dies, so an aborted test run does not
    // leave a writer behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto opened = open_pref_store(path);
    // The exit codes 3 and 4 tell the parent which step gave up: the open, which must succeed
    // without a message even after the previous round's kill, or the acknowledgement.
    if (!opened.persistent || !opened.message.empty()) _exit(3);
    for (int64_t i = 0; i < 1000000; ++i) {
        opened.store->write(storm_key(i), storm_value(base + i));
        // Sent after write() has returned, so a number in the pipe proves that the store had
        // accepted that write. Eight bytes are below the size up to which pipe writes are atomic,
        // so an acknowledgement arrives whole or not at all.
        if (::write(ack_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
}

// In each round a child writes as fast as it can and is killed at a random moment; the parent then
// opens the file and compares all 30 keys with what was acknowledged. The file is carried over
// from round to round, so later rounds also check that older values are still there.
TEST_F(SqlitePrefStoreTest, AcknowledgedWritesSurviveSigkill) {
    const unsigned seed = std::random_device{}();
    // Printed with a failure, so the same sequence of kill delays can be set up again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A delay near 0 can hit the child while it is still opening or creating the store, a longer
    // one in the middle of the writes.
    std::uniform_int_distribution<int> kill_after_ms(0, 80);

    // Per key, the value the file must hold: base and write number of the newest survivor.
    std::map<int, PrefValue> expected;
    constexpr int kRounds = 10;
    int64_t total_acked = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The highest value stays below 10 x 1000000, under the 16777216 up to which a float holds
        // each whole number. Ranges of different rounds do not overlap, so a stale value cannot
        // pass for a new one.
        const int64_t base = static_cast<int64_t>(round) * 1000000;  // floats stay exact
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            storm_child(path_, fds[1], base);
        }
        close(fds[1]);

        std::string bytes;
        // Takes in what is waiting in the pipe and returns false at the end of the file. A timeout
        // counts as true, meaning there may be more to come.
        auto read_some = [&](int timeout_ms) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeout_ms) <= 0) return true;
            char buffer[4096];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
            return n != 0;
        };
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kill_after_ms(random));
        // The pipe is emptied while the time runs, otherwise the child could fill it and sit
        // blocked in its acknowledgement instead of writing to the store.
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The duration is cut down to whole milliseconds, so the 1 keeps the last fraction
            // from turning into a loop of polls that do not wait.
            read_some(static_cast<int>(left.count()) + 1);
        }
        kill(pid, SIGKILL);
        // Acknowledgements sent before the kill are still in the pipe. The loop ends when the dead
        // child's write end has closed.
        while (read_some(1000)) {
        }
        close(fds[0]);
        int status = 0;
        // Besides collecting the status, this makes sure the child is gone before its file is
        // opened again.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

        // Acks arrive in order, so the last one says which writes returned.
        const int64_t acked = static_cast<int64_t>(bytes.size() / sizeof(int64_t));
        total_acked += acked;
        for (int64_t i = 0; i < acked; ++i) {
            int64_t reported;
            // Copied out because the bytes of a string need not be aligned for an int64_t.
            std::memcpy(&reported, bytes.data() + i * sizeof(int64_t), sizeof reported);
            ASSERT_EQ(reported, i);
            // Later writes to a key replace earlier ones. With 65 acknowledged, key 4 must hold
            // write 64 and key 5 write 35.
            expected[static_cast<int>(i % kStormKeys)] = storm_value(base + i);
        }
        // The one write that may have committed without its ack reaching us.
        const int64_t in_flight = acked;

        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        ASSERT_EQ(opened.message, "");
        for (int k = 0; k < kStormKeys; ++k) {
            SCOPED_TRACE("key " + std::to_string(k));
            auto stored = opened.store->read(storm_key(k));
            // Write 65 in that example may or may not have been committed, so key 5 may hold
            // either 35 or 65. If it is the newer one it becomes the expected value, because the
            // next round starts from this file.
            if (in_flight % kStormKeys == k && stored &&
                same_value(*stored, storm_value(base + in_flight))) {
                expected[k] = *stored;
                continue;
            }
            auto want = expected.find(k);
            // No acknowledged write has touched this key in any round so far, so anything found
            // there would be made up.
            if (want == expected.end()) {
                EXPECT_FALSE(stored.has_value());
            } else {
                ASSERT_TRUE(stored.has_value());
                EXPECT_TRUE(same_value(*stored, want->second));
            }
        }
        // The store is closed before the check, so the file is examined as a finished run leaves
        // it.
        opened.store.reset();
        EXPECT_EQ(integrity_check(path_), "ok");
    }
    // If each child were killed before its first acknowledgement, the checks above would pass
    // without having tested a write.
    EXPECT_GT(total_acked, 0) << "no round got as far as a write";
}

// --- Bad stored data ---

TEST_F(SqlitePrefStoreTest, RowsThatDoNotFitTheirKindReadAsMissingAndStayInTheFile) {
    open().store->set_int("good", 7);  // creates the table
    struct Case {
        const char* key;
        const char* kind;
        const char* value_sql;
    };
    // The rows go in by plain SQL because the store's own setters could not produce them. The two
    // ints lie one step outside the range, as the largest int is 2147483647, and 1e300 is far
    // above the largest float. The last kind is a name the store does not know.
    const Case cases[] = {
        {"int_too_big", "int", "2147483648"}, {"int_too_small", "int", "-2147483649"},
        {"int_as_text", "int", "'12'"},       {"int_as_real", "int", "1.5"},
        {"float_as_text", "float", "'0.5'"},  {"float_too_big", "float", "1e300"},
        {"float_as_integer", "float", "1"},   {"string_as_blob", "string", "x'00ff'"},
        {"string_as_integer", "string", "7"}, {"unknown_kind", "bool", "1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run_sql(path_, std::string("INSERT INTO prefs VALUES ('") + c.key + "', '" +
                                     c.kind + "', " + c.value_sql + ")"),
                  "");
    }
    ASSERT_EQ(run_sql(path_, "INSERT INTO prefs VALUES (x'6b6b', 'int', 1)"), "");  // blob key

    Log::clear();
    {
        auto opened = open();
        ASSERT_TRUE(opened.persistent);
        EXPECT_EQ(opened.message, "");
        EXPECT_EQ(opened.store->get_int("good"), 7);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_FALSE(opened.store->has(c.key));
            EXPECT_TRUE(logged_starting_with(std::string("saved key '") + c.key + "' ignored"));
        }
        EXPECT_TRUE(Log::contains("saved progress: ignored a row whose key is not text"));
        // A blob key must not be taken for text that has the same bytes.
        EXPECT_FALSE(opened.store->has("kk"));
        // Writing the key replaces the bad row.
        opened.store->set_int("int_too_big", 5);
    }
    // Ten cases, plus "good" and the row with the blob key, make 12. The bad rows were skipped but
    // not deleted, and writing "int_too_big" replaced its row instead of adding one.
    EXPECT_EQ(count_rows(path_), static_cast<int64_t>(std::size(cases)) + 2);
    EXPECT_EQ(open().store->get_int("int_too_big"), 5);
}

// Fills `values` with what was saved and returns the bytes of the closed file. 400 values of 200
// characters are about 80000 bytes, enough to spread over many 4096-byte pages, so damage can hit
// some rows and spare others.
std::string a_valid_store_file(const fs::path& path, std::map<std::string, std::string>& values) {
    {
        auto opened = open_pref_store(path);
        for (int i = 0; i < 400; ++i) {
            const std::string key = "key_" + std::to_string(i);
            // The letter depends on the key, 'b' for key_27 for example since 27 % 26 is 1, so a
            // value recovered under a wrong key will usually show.
            values[key] = std::string(200, static_cast<char>('a' + i % 26));
            opened.store->set_string(key, values[key]);
        }
    }  // closing folds the log into the main file
    return read_bytes(path);
}

TEST_F(SqlitePrefStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        std::string name;
        std::function<std::string(std::string valid)> damage;
    };
    // Ranges from a file that was not a database at all to one with a good start and broken pages.
    // The random bytes use a fixed seed and are the same in each run. The cut lands 100 bytes past
    // the middle, so the file ends inside a page. The overwritten stretch is the fourth to sixth
    // block of 4096 bytes. The last case keeps the 100-byte SQLite header and puts zeros behind
    // it.
    const std::vector<Case> cases = {
        {"text", [](std::string) { return std::string("total_coins=999999\n"); }},
        {"random bytes",
         [](std::string) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             return bytes;
         }},
        {"truncated", [](std::string valid) { return valid.substr(0, valid.size() / 2 + 100); }},
        {"pages overwritten",
         [](std::string valid) {
             for (size_t i = 4096 * 3; i < 4096 * 6 && i < valid.size(); ++i)
                 valid[i] = '\xa5';
             return valid;
         }},
        {"header only",
         [](std::string valid) { return valid.substr(0, 100) + std::string(4096, '\0'); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A folder per case, so that exactly one damaged copy can be expected below.
        const fs::path folder = dir_ / ("case_" + std::to_string(i));
        const fs::path path = folder / "prefs.db";
        std::map<std::string, std::string> original;
        const std::string damaged = c.damage(a_valid_store_file(path, original));
        write_bytes(path, damaged);

        {
            auto opened = open_pref_store(path);
            EXPECT_TRUE(opened.persistent);
            EXPECT_NE(opened.message.find("was damaged"), std::string::npos) << opened.message;
            EXPECT_TRUE(Log::contains(opened.message));
            // The message has to name the copy, so the player can find the old file, and the copy
            // has to hold the damaged bytes unchanged.
            const auto copies = damaged_copies(path);
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_NE(opened.message.find(copies[0].string()), std::string::npos);
            EXPECT_TRUE(read_bytes(copies[0]) == damaged) << "the damaged file is kept as it was";

            // Values recovered from the damaged file are the ones that were saved, never garbage.
            for (const auto& [key, value] : original) {
                if (!opened.store->has(key)) continue;
                EXPECT_EQ(opened.store->get_string(key), value) << key;
            }
            opened.store->set_int("total_coins", 10);
        }
        // The damage is reported once: the next run finds a sound file, the value written after
        // the recovery and nothing to say.
        auto reopened = open_pref_store(path);
        EXPECT_TRUE(reopened.persistent);
        EXPECT_EQ(reopened.message, "");
        EXPECT_EQ(reopened.store->get_int("total_coins"), 10);
        reopened.store.reset();
        EXPECT_EQ(integrity_check(path), "ok");
    }
}

// A log left by a killed run belongs to the damaged file; left in place it would be replayed into
// the fresh one.
TEST_F(SqlitePrefStoreTest, ADamagedFilesLogMovesWithIt) {
    const fs::path log = path_.string() + "-wal";
    std::string saved_log;
    std::string saved_main;
    {
        auto opened = open();
        for (int i = 0; i < 400; ++i)
            opened.store->set_string("key_" + std::to_string(i), std::string(200, 'k'));
        // Puts the 400 keys into the main file and empties the log, so "after_flush" is the one
        // value that exists in the log alone.
        opened.store->flush();
        opened.store->set_int("after_flush", 5);
        // Both files are read while the store is open, because closing it would fold the log in
        // and leave nothing of it to test with.
        saved_log = read_bytes(log);
        saved_main = read_bytes(path_);  // as a killed run leaves it: the newest value in the log
    }
    // Two ways to damage it: cut short, or pages the log does not hold overwritten.
    const std::string damaged_mains[] = {
        saved_main.substr(0, 8192),
        saved_main.substr(0, 4096 * 3) + std::string(4096 * 4, '\xa5') +
            saved_main.substr(4096 * 7),
    };
    for (const std::string& damaged_main : damaged_mains) {
        SCOPED_TRACE(damaged_main.size());
        // Puts the pair back as a killed run would leave it, but with a damaged main file.
        write_bytes(path_, damaged_main);
        write_bytes(log, saved_log);

        auto opened = open();
        EXPECT_NE(opened.message.find("was damaged"), std::string::npos) << opened.message;
        const auto copies = damaged_copies(path_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(read_bytes(copies[0]) == damaged_main) << "the main file was changed";
        // The log holds the newest value and nothing else does, so it has to be kept byte for byte
        // beside the copy of its main file.
        EXPECT_TRUE(read_bytes(copies[0].string() + "-wal") == saved_log) << "the log was changed";
        // The store is let go before its files are deleted. The round then clears the damaged pair
        // and the fresh store with its side files, so the next one starts with just the two files
        // it writes.
        opened.store.reset();
        for (const auto& copy : fs::directory_iterator(dir_))
            if (copy.path().filename().string().find(".damaged-") != std::string::npos)
                fs::remove(copy.path());
        fs::remove(path_);
        fs::remove(log);
        fs::remove(path_.string() + "-shm");
    }
    write_bytes(path_, saved_main.substr(0, 8192));
    write_bytes(log, saved_log);

    auto opened = open();
    // This value was in the old log and nowhere else, so finding it would mean that the log had
    // been applied to the fresh file.
    EXPECT_FALSE(opened.store->has("after_flush"));
    opened.store->set_int("total_coins", 10);
    opened.store.reset();
    EXPECT_EQ(integrity_check(path_), "ok");
    EXPECT_EQ(open().store->get_int("total_coins"), 10);
}

// SQLite takes a file of zero bytes for a new database, so this is a normal start: no message and
// nothing moved aside.
TEST_F(SqlitePrefStoreTest, AnEmptyFileIsAFreshStore) {
    write_bytes(path_, "");
    auto opened = open();
    EXPECT_TRUE(opened.persistent);
    EXPECT_EQ(opened.message, "");
    EXPECT_TRUE(damaged_copies(path_).empty());
}

TEST_F(SqlitePrefStoreTest, ADatabaseOfAnotherShapeIsLeftAloneAndTheRunUsesMemory) {
    write_bytes(path_, "");
    // A sound SQLite file whose prefs table has other columns. It counts as somebody else's data,
    // not as damage.
    ASSERT_EQ(run_sql(path_, "CREATE TABLE prefs (name TEXT, data BLOB)"), "");
    const std::string before = read_bytes(path_);
    auto opened = open();
    EXPECT_FALSE(opened.persistent);
    EXPECT_NE(opened.message.find("not a store of this game"), std::string::npos) << opened.message;
    opened.store->set_int("total_coins", 10);
    EXPECT_EQ(opened.store->get_int("total_coins"), 10);
    // Closed before the comparison, so a change made while closing would be seen as well.
    opened.store.reset();
    EXPECT_TRUE(read_bytes(path_) == before) << "the file was changed";
    EXPECT_TRUE(damaged_copies(path_).empty());
}

// --- Locations that cannot be written ---

TEST_F(SqlitePrefStoreTest, UnusableLocationsGiveAnInMemoryStoreForTheRun) {
    write_bytes(dir_ / "a_file", "x");
    fs::create_directory(dir_ / "a_folder");
    struct Case {
        const char* name;
        fs::path path;
    };
    // Three ways for the open to fail: a parent folder that cannot be created because a file has
    // its name, a folder where the file should be, and an empty path.
    const Case cases[] = {
        {"parent is a file", dir_ / "a_file" / "sub" / "prefs.db"},
        {"path is a folder", dir_ / "a_folder"},
        {"no path", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open_pref_store(c.path);
        EXPECT_FALSE(opened.persistent);
        EXPECT_NE(opened.message.find("progress will not be kept after this run"),
                  std::string::npos)
            << opened.message;
        EXPECT_TRUE(Log::contains(opened.message));
        opened.store->set_int("total_coins", 30);
        EXPECT_EQ(opened.store->get_int("total_coins"), 30);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a_folder"));
    // No database or log may have been put inside the folder that was named by mistake.
    EXPECT_TRUE(fs::is_empty(dir_ / "a_folder"));
}

// A FIFO would hold the open until something writes into it: the store must refuse it at once.
TEST_F(SqlitePrefStoreTest, APathThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const fs::path fifo = dir_ / "fifo.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const fs::path socket_path = dir_ / "socket.db";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts out zeroed and the copy stops one byte short, so the path keeps its
    // terminating zero.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    // Binding a Unix socket is what creates its entry in the folder, giving a second kind of path
    // that is not a regular file.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string failures = run_in_child(
        [&](std::string& failures) {
            // The default action of the alarm signal kills the child, and run_in_child turns that
            // into a failure text.
            alarm(10);  // a hang fails the test rather than the whole run
            for (const fs::path& path : {fifo, socket_path}) {
                auto opened = open_pref_store(path);
                check(failures, !opened.persistent, path.string() + " is not persistent");
                check(failures,
                      opened.message.starts_with("Cannot save progress to " + path.string()),
                      "the message says it cannot save: " + opened.message);
                opened.store->set_int("total_coins", 30);
                check(failures, opened.store->get_int("total_coins") == 30,
                      "values work in memory");
            }
        },
        /*drop_root=*/false);
    close(listener);
    EXPECT_EQ(failures, "");
    // The FIFO is still in its place, so it was neither replaced nor moved aside as a damaged
    // store.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(fifo.string() + "-wal"));
}

// Two copies adding to one balance would each add to what they read, and one win would be lost.
TEST_F(SqlitePrefStoreTest, ASecondOpenOfTheSameFileRunsInMemoryAndSaysAnotherCopyHasIt) {
    auto first = open();
    ASSERT_TRUE(first.persistent);
    first.store->set_int("total_coins", 100);

    // Both stores live in this one process, so the lock has to keep two opens apart here as well
    // as between processes.
    auto second = open();
    EXPECT_FALSE(second.persistent);
    EXPECT_NE(second.message.find(kProgressFileInUse), std::string::npos) << second.message;
    EXPECT_EQ(second.store->get_int("total_coins"), 100) << "the saved values are there to see";
    second.store->set_int("total_coins", 125);
    first.store->set_int("total_coins", 125);
    // The second store goes first, while the first still holds the file. Only after the first is
    // released does an open become persistent again.
    second.store.reset();

    first.store.reset();
    auto after = open();
    EXPECT_TRUE(after.persistent) << "the lock goes with the copy that held it";
    EXPECT_EQ(after.message, "");
    EXPECT_EQ(after.store->get_int("total_coins"), 125);
}

TEST_F(SqlitePrefStoreTest, AReadOnlyFolderGivesAnInMemoryStore) {
    const fs::path folder = dir_ / "read_only";
    fs::create_directory(folder);
    // mkdtemp makes a folder that only its owner may enter, so a child that became nobody needs
    // these bits to get as far as the inner folder. Started as an ordinary user, the child stays
    // the owner, which is why the owner loses the write bit below too.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string failures = run_in_child(
        [&](std::string& failures) {
            auto opened = open_pref_store(folder / "prefs.db");
            check(failures, !opened.persistent, "the store is not persistent");
            check(failures, !opened.message.empty(), "a message explains why");
            opened.store->set_int("total_coins", 30);
            check(failures, opened.store->get_int("total_coins") == 30, "values work in memory");
            check(failures, !fs::exists(folder / "prefs.db"), "nothing is created");
        },
        /*drop_root=*/true);
    EXPECT_EQ(failures, "");
}

TEST_F(SqlitePrefStoreTest, AReadOnlyFileKeepsItsValuesForTheRunAndIsNotChanged) {
    // The temporary store closes at the end of this statement, so the value is in the main file
    // before the permissions change.
    open().store->set_int("total_coins", 1234);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::others_read);
    const std::string before = read_bytes(path_);
    const std::string failures = run_in_child(
        [&](std::string& failures) {
            auto opened = open_pref_store(path_);
            check(failures, !opened.persistent, "the store is not persistent");
            check(failures, opened.message.find("read-only") != std::string::npos,
                  "the message says the file is read-only: " + opened.message);
            // The old progress is loaded although nothing can be written back, and later changes
            // apply to the memory alone.
            check(failures, opened.store->get_int("total_coins") == 1234,
                  "saved values are there for the run");
            opened.store->set_int("total_coins", 1);
            check(failures, opened.store->get_int("total_coins") == 1, "values work in memory");
        },
        /*drop_root=*/true);
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(read_bytes(path_) == before) << "the file was changed";
    EXPECT_TRUE(damaged_copies(path_).empty());
}

// Another program's trigger that rejects every row: the open works, every save fails.
TEST_F(SqlitePrefStoreTest, AFailedSaveIsReportedUntilTheValueIsSaved) {
    // The key has to be in the file already: the trigger below fires on updates, not on the insert
    // of a new row.
    open().store->set_int("total_coins", 10);
    // The one row of `allowed` is a switch: 0 makes each update of prefs fail with 'rows
    // rejected', 1 lets them through. It can be flipped while the store stays open.
    ASSERT_EQ(run_sql(path_,
                      "CREATE TABLE allowed (on_or_off INTEGER);"
                      "INSERT INTO allowed VALUES (0);"
                      "CREATE TRIGGER no_updates BEFORE UPDATE ON prefs "
                      "WHEN (SELECT on_or_off FROM allowed) = 0 "
                      "BEGIN SELECT RAISE(ABORT, 'rows rejected'); END"),
              "");
    auto opened = open();
    // An extra table and a trigger do not make the file a foreign one, as the prefs table itself
    // has the right shape.
    ASSERT_TRUE(opened.persistent) << opened.message;
    EXPECT_EQ(opened.store->save_problem(), "");

    opened.store->set_int("total_coins", 35);
    EXPECT_EQ(opened.store->get_int("total_coins"), 35);
    EXPECT_NE(opened.store->save_problem().find("rows rejected"), std::string::npos)
        << opened.store->save_problem();
    EXPECT_EQ(save_problem_notice(*opened.store),
              "Progress could not be saved: " + opened.store->save_problem());
    opened.store->flush();
    EXPECT_NE(opened.store->save_problem(), "") << "a flush that could not save says so";

    // Runs over a second connection while the store is open, so it also needs the failed save to
    // have left no write lock behind.
    ASSERT_EQ(run_sql(path_, "UPDATE allowed SET on_or_off = 1"), "");
    // No new value is set: the flush by itself has to write the one still waiting and then clear
    // the problem.
    opened.store->flush();
    EXPECT_EQ(opened.store->save_problem(), "");
    EXPECT_TRUE(logged_starting_with("saved progress: writing to")) << "the recovery is logged";
    EXPECT_EQ(save_problem_notice(*opened.store), "");
    opened.store.reset();
    EXPECT_EQ(open().store->get_int("total_coins"), 35);
}

// The same SQLite write error means different things depending on the system error: with ENOSPC it
// is a full disk, with EIO a plain I/O error. The last argument is detail text, added after a
// colon when it is not empty.
TEST(SaveFailureReason, AFullDiskSaysSo) {
    struct Case {
        int rc;
        int system_errno;
        const char* says;
    };
    const Case cases[] = {
        {SQLITE_FULL, 0, "disk full"},
        {SQLITE_IOERR_WRITE, ENOSPC, "disk full"},
        {SQLITE_IOERR_FSYNC, ENOSPC, "disk full"},
        {SQLITE_IOERR_WRITE, EIO, "disk I/O error"},
        {SQLITE_CONSTRAINT_TRIGGER, 0, "constraint failed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(save_failure_reason(c.rc, c.system_errno, ""), c.says) << c.rc;
    EXPECT_EQ(save_failure_reason(SQLITE_CONSTRAINT_TRIGGER, 0, "rows rejected"),
              "constraint failed: rows rejected");
}

// The file-size limit stands in for a full disk: the same failed writes, without filling one.
TEST_F(SqlitePrefStoreTest, AFailedWriteIsKeptForTheRunAndSavedOnceWritingWorksAgain) {
    const std::string big(1 << 20, 'b');
    // The size limit and the ignored signal apply to a whole process, so they are confined to a
    // child.
    const std::string failures = run_in_child(
        [&](std::string& failures) {
            auto opened = open_pref_store(path_);
            // unsaved_count() belongs to the on-disk class. For another kind of store the cast
            // gives null, and the child stops after reporting that.
            auto* store = dynamic_cast<SqlitePrefStore*>(opened.store.get());
            check(failures, store != nullptr, "the store is on disk");
            if (!store) return;
            store->set_int("small", 1);
            store->flush();

            // By default, writing past the size limit kills the process. With the signal ignored
            // the write fails with an error instead, which is the failure wanted here.
            signal(SIGXFSZ, SIG_IGN);
            rlimit old_limit{};
            getrlimit(RLIMIT_FSIZE, &old_limit);
            std::error_code ec;
            const auto log_size = fs::file_size(path_.string() + "-wal", ec);
            rlimit tight = old_limit;
            // The limit applies to each file separately, so it starts from the larger of main file
            // and log and leaves 8192 bytes of room, far too little for the value of 1048576
            // bytes. Lowering just the soft limit allows it to be raised again without privileges.
            tight.rlim_cur = std::max<uintmax_t>(fs::file_size(path_), ec ? 0 : log_size) + 8192;
            setrlimit(RLIMIT_FSIZE, &tight);

            store->set_string("big", big);
            check(failures, store->get_string("big") == big, "the value reads back in the run");
            check(failures, store->unsaved_count() == 1, "one key waits to be saved");
            check(failures, logged_starting_with("saved progress: could not write 'big'"),
                  "the failure is logged");
            check(failures, !store->save_problem().empty(), "the failure is reported");

            setrlimit(RLIMIT_FSIZE, &old_limit);
            // Writing another key is enough to bring the waiting one along; no flush and no second
            // set of "big" is needed.
            store->set_int("later", 2);
            check(failures, store->unsaved_count() == 0, "the waiting key was saved");
            check(failures, logged_starting_with("saved progress: writing to"),
                  "the recovery is logged");
            check(failures, store->save_problem().empty(), "the report is gone once saved");
        },
        /*drop_root=*/false);
    EXPECT_EQ(failures, "");

    // Read by the parent from the file, so it confirms that both the delayed value and the one
    // written after it are really on disk.
    auto reopened = open();
    EXPECT_EQ(reopened.message, "");
    EXPECT_EQ(reopened.store->get_string("big"), big);
    EXPECT_EQ(reopened.store->get_int("small"), 1);
    EXPECT_EQ(reopened.store->get_int("later"), 2);
    reopened.store.reset();
    EXPECT_EQ(integrity_check(path_), "ok");
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// One player action is one commit: a write of it that fails takes the others back with it, the
// run keeps every value, and the whole action reaches the file with the next save that works.
TEST_F(SqlitePrefStoreTest, AnActionsWritesReachTheFileTogetherOrNotAtAll) {
    {
        // Both keys exist before the trigger is made, so the purchase below updates their rows and
        // the trigger can refuse one of them.
        auto first = open();
        first.store->set_int("total_coins", 1000);
        first.store->set_int("weapons_unlocked_2", 0);
    }
    // The car row refuses updates while `allowed` says so, as a full disk would refuse a page.
    ASSERT_EQ(run_sql(path_,
                      "CREATE TABLE allowed (on_or_off INTEGER);"
                      "INSERT INTO allowed VALUES (0);"
                      "CREATE TRIGGER no_car BEFORE UPDATE ON prefs "
                      "WHEN NEW.key = 'weapons_unlocked_2' AND (SELECT on_or_off FROM allowed) = 0 "
                      "BEGIN SELECT RAISE(ABORT, 'rows rejected'); END"),
              "");
    auto opened = open();
    PrefStore& prefs = *opened.store;
    {
        // The action lasts as long as this object: the writes inside the block belong together and
        // are settled when it ends.
        PrefChange buy(prefs);
        prefs.set_int("total_coins", 200);
        {
            // The end of the inner block must not commit anything by itself, or the new balance
            // could reach the file without the unlock.
            PrefChange inner(prefs);  // joins the outer action
            prefs.set_int("weapons_unlocked_2", 1);
        }
        // A new key, so the trigger would not stop its insert. It stays out of the file only
        // because the action it belongs to has failed.
        prefs.set_int("weapon_sel_1", 2);  // after the failure: waits with the rest
    }
    EXPECT_EQ(prefs.get_int("total_coins"), 200);  // the run goes on with the purchase
    EXPECT_NE(prefs.save_problem(), "");
    // The two rows are those made at the start.
    EXPECT_EQ(count_rows(path_), 2) << "weapon_sel_1 must not be in the file alone";
    std::string coins;
    {
        // Asks the file directly, because the store would answer 200 from its memory. If the row
        // were gone, `coins` would stay empty and the comparison would fail as well.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        SqliteDb owner(db);
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'total_coins'", -1, &raw,
                           nullptr);
        SqliteStatement statement(raw);
        if (sqlite3_step(raw) == SQLITE_ROW) coins = std::to_string(sqlite3_column_int(raw, 0));
    }
    EXPECT_EQ(coins, "1000") << "the balance in the file is the one before the purchase";

    ASSERT_EQ(run_sql(path_, "UPDATE allowed SET on_or_off = 1"), "");
    prefs.set_int("unrelated", 7);  // the next save takes the waiting action along, whole
    EXPECT_EQ(prefs.save_problem(), "");
    // The store is closed and opened again so that all four values are read from the file: the
    // three of the purchase and the one that took them along.
    opened.store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened.store->get_int("total_coins"), 200);
    EXPECT_EQ(reopened.store->get_int("weapons_unlocked_2"), 1);
    EXPECT_EQ(reopened.store->get_int("weapon_sel_1"), 2);
    EXPECT_EQ(reopened.store->get_int("unrelated"), 7);
}

}  // namespace
}  // namespace vk
