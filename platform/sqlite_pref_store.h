// The preference store on disk: one SQLite file holding a table of (key, kind, value).
//
// Every write is its own committed transaction in WAL mode, so a value survives the process being
// killed the moment the write returns; the writes of one player action (PrefChange) share one
// transaction instead, committed when the action ends. `flush` also makes it survive a power cut.
// Reads come from a cache loaded at open. Rows that do not decode read as missing (with a log line)
// and stay in the file untouched until the key is written again. A failed write keeps the value for
// the run and is retried on later writes and on `flush`.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vk {

struct SqliteDbCloser {
    void operator()(sqlite3* db) const;
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteDbCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

struct OpenedPrefStore {
    std::unique_ptr<PrefStore> store;  // never null
    bool persistent = false;           // false: values live only for this run
    std::string message;               // what went wrong, for the player; empty when all is well
    bool in_use = false;               // another running copy of the game holds the file
};

// Said when another running copy of the game holds the progress file.
inline constexpr std::string_view kProgressFileInUse =
    "another copy of Vorrakin is using this progress file";

// Why a write failed, for the player: a full disk says "disk full" whether SQLite saw it as such
// or as an I/O error from a full disk (`system_errno` ENOSPC); otherwise SQLite's own words, with
// `detail` when it adds to them.
std::string save_failure_reason(int rc, int system_errno, const std::string& detail);

// Opens the store at `path`, creating it and its folders when missing, and locks it for the life of
// the store so a second copy of the game cannot add to the same balance. Never fails: a damaged
// file is moved aside with its log (renamed with a ".damaged-YYYYMMDD-HHMMSS" suffix, before
// anything writes to them) and a fresh store started with whatever values could still be read
// from it; a location that cannot be written, that is no regular file, or whose file another copy
// holds, gives an in-memory store holding whatever could be read there. These cases fill
// `message` and log it.
OpenedPrefStore open_pref_store(const std::filesystem::path& path);

class SqlitePrefStore final : public PrefStore {
public:
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    void remove(std::string_view key) override;
    void flush() override;
    std::optional<PrefValue> read(std::string_view key) const override;
    void write(std::string_view key, PrefValue value) override;
    void begin_change() override;
    void end_change() override;
    std::string save_problem() const override { return save_problem_; }

    const std::filesystem::path& path() const { return path_; }
    // Keys whose latest value (or removal) has not reached the file yet.
    size_t unsaved_count() const { return unsaved_.size(); }

private:
    friend OpenedPrefStore open_pref_store(const std::filesystem::path& path);

    using Values = std::map<std::string, PrefValue, std::less<>>;

    // An open descriptor of the progress file holding an exclusive flock. It is closed only after
    // SQLite's own: closing a descriptor drops every POSIX lock the process has on the file.
    struct FileLock {
        FileLock() = default;
        explicit FileLock(int fd) : fd(fd) {}
        FileLock(FileLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        FileLock& operator=(FileLock&& other) noexcept;
        ~FileLock();
        int fd = -1;
    };

    enum class OpenProblem { None, Damaged, Unavailable, InUse };
    struct OpenAttempt {
        FileLock lock;  // held even when the file is damaged, until it has been moved aside
        std::unique_ptr<SqlitePrefStore> store;  // set when problem is None
        OpenProblem problem = OpenProblem::None;
        std::string reason;
    };

    SqlitePrefStore() = default;
    static OpenAttempt open(const std::filesystem::path& path);
    // Best effort, read-only: the values that still decode in a file we cannot use.
    static Values read_what_survives(const std::filesystem::path& path);

    int store_row(std::string_view key, const PrefValue& value);
    int delete_row(std::string_view key);
    // Writes what waits to be saved, in one transaction; when nothing is left, the failure streak
    // is over.
    void retry_unsaved();
    void retry_rows();
    void note_result(int rc, std::string_view key);
    void note_failure(int rc, std::string_view key);

    std::filesystem::path path_;
    FileLock lock_;  // declared before db_, so released after it
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    bool wal_ = false;          // commits are not synced: flush checkpoints
    bool failing_ = false;      // the last attempt to save failed; logged once per streak
    std::string save_problem_;  // why, while values wait to be saved
    Values cache_;
    std::set<std::string, std::less<>> unsaved_;
    // The action under way (PrefChange): how deeply nested, whether its transaction is open,
    // whether one of its writes failed, and the keys it wrote (unsaved again if it rolls back).
    int change_depth_ = 0;
    bool change_open_ = false;
    bool change_failed_ = false;
    std::set<std::string, std::less<>> change_keys_;
};

}  // namespace vk
