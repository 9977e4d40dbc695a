#include "platform/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/log.h"
#include "engine/services/memory_pref_store.h"

namespace vk {

namespace fs = std::filesystem;

void SqliteDbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

// `value` has no declared type, hence no affinity: each value keeps the storage class it was
// bound with, so "007" stays text and 7 stays an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Another copy of the game may hold the lock for a moment; wait briefly rather than fail.
constexpr int kBusyTimeoutMs = 250;

// Keys and kinds can come from a damaged file: keep log lines short and printable.
std::string printable(std::string_view text) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        if (c == '\n' || c == '\t')
            out += ' ';
        else
            out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    if (text.size() > kMax) out += "...";
    return out;
}

std::string_view column_text(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(row, column))};
}

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int rc) {
    // A full disk is said as such, however SQLite saw it (a full database, or an I/O error).
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL ||
        (primary == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC))
        return "disk full";
    std::string text = sqlite3_errstr(rc);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && text != detail) text += std::string(": ") + detail;
    return text;
}

// Why a write on `db` failed, in the player's words.
std::string failure_reason(sqlite3* db, int rc) {
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    return save_failure_reason(rc, db ? sqlite3_system_errno(db) : 0, detail ? detail : "");
}

// The value of one row, or nothing with `problem` set when it does not fit its kind.
std::optional<PrefValue> decode_value(sqlite3_stmt* row, std::string& problem) {
    const int type = sqlite3_column_type(row, 2);
    const std::string_view kind = column_text(row, 1);
    if (kind == pref_kind_name(PrefKind::Int)) {
        if (type != SQLITE_INTEGER) {
            problem = "an int that is not stored as an integer";
            return std::nullopt;
        }
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < INT32_MIN || v > INT32_MAX) {
            problem = "the int " + std::to_string(v) + " does not fit in 32 bits";
            return std::nullopt;
        }
        return PrefValue(static_cast<int>(v));
    }
    if (kind == pref_kind_name(PrefKind::Float)) {
        // SQLite cannot store NaN and keeps NULL instead.
        if (type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (type != SQLITE_FLOAT) {
            problem = "a float that is not stored as a real";
            return std::nullopt;
        }
        const double v = sqlite3_column_double(row, 2);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
            problem = "the float " + std::to_string(v) + " does not fit in 32 bits";
            return std::nullopt;
        }
        return PrefValue(static_cast<float>(v));
    }
    if (kind == pref_kind_name(PrefKind::String)) {
        if (type != SQLITE_TEXT) {
            problem = "a string that is not stored as text";
            return std::nullopt;
        }
        return PrefValue(std::string(column_text(row, 2)));
    }
    problem = "the unknown kind '" + printable(kind) + "'";
    return std::nullopt;
}

// Reads every row that decodes into `out` and logs the others. Returns the first error; the rows
// read before it are kept.
int load_rows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    SqliteStatement select(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
            Log::warning("saved progress: ignored a row whose key is not text");
            continue;
        }
        std::string key(column_text(raw, 0));
        std::string problem;
        auto value = decode_value(raw, problem);
        if (!value) {
            Log::warning("saved key '" + printable(key) + "' ignored: it holds " + problem);
            continue;
        }
        out.insert_or_assign(std::move(key), std::move(*value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a pragma and returns its first result as text.
int first_result(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    SqliteStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        result = column_text(raw, 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// Makes a file just made in the folder survive a power cut (its name is in the folder's data).
void sync_folder_of(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// SQLite keeps its log and lock index next to the file; they belong to it and move with it, or a
// fresh file would replay the old log.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames a damaged store and its side files next to it. Returns the new name, or an empty path
// with `error` set.
fs::path move_aside(const fs::path& path, std::string& error) {
    const std::string base = ".damaged-" + local_timestamp();
    fs::path target = with_suffix(path, base);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(with_suffix(target, "-wal"), ec); ++n)
        target = with_suffix(path, base + "-" + std::to_string(n));
    // The side files go first: a run killed halfway then leaves the damaged file alone, found
    // damaged again next time, never a fresh file next to an old log.
    for (std::string_view side : kSideFiles) {
        const fs::path from = with_suffix(path, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(target, side), ec);
        if (ec) {
            error = "cannot move " + from.string() + ": " + ec.message();
            return {};
        }
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    return target;
}

// "file:" + the path with the characters URIs reserve escaped.
std::string immutable_uri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

OpenedPrefStore in_memory(const std::map<std::string, PrefValue, std::less<>>& values,
                          std::string message) {
    auto store = std::make_unique<MemoryPrefStore>();
    for (const auto& [key, value] : values)
        store->write(key, value);
    if (!values.empty())
        message += " " + std::to_string(values.size()) + " saved values were loaded for this run.";
    Log::error(message);
    return {std::move(store), false, std::move(message)};
}

}  // namespace

std::string save_failure_reason(int rc, int system_errno, const std::string& detail) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && system_errno == ENOSPC))
        return "disk full";
    std::string text = sqlite3_errstr(rc);
    if (!detail.empty() && detail != text) text += ": " + detail;
    return text;
}

SqlitePrefStore::FileLock& SqlitePrefStore::FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

SqlitePrefStore::FileLock::~FileLock() {
    if (fd >= 0) ::close(fd);
}

SqlitePrefStore::~SqlitePrefStore() = default;

SqlitePrefStore::OpenAttempt SqlitePrefStore::open(const fs::path& path) {
    OpenAttempt attempt;
    auto fail = [&attempt](int rc, std::string reason) {
        attempt.store.reset();
        attempt.problem = is_damage(rc) ? OpenProblem::Damaged : OpenProblem::Unavailable;
        attempt.reason = std::move(reason);
        return std::move(attempt);
    };

    // One copy of the game per file: two would each add to the balance they read. A flock is
    // apart from the POSIX locks SQLite takes, so it cannot upset them. O_NONBLOCK: a FIFO that
    // appeared since the caller looked must not hold the open.
    // The lock must hold the file the name stands for when SQLite opens it: another copy may have
    // moved a damaged file aside and started a new one under the name between our open and our
    // lock. Then the lock is on the old file, and the name is opened again.
    struct stat lock_info {};
    for (int tries = 0; tries < 8; ++tries) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) break;  // the file cannot be opened for writing: SQLite says why below
        attempt.lock = FileLock(fd);
        struct stat& info = lock_info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            return fail(SQLITE_CANTOPEN, "it is not a regular file");
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                attempt.problem = OpenProblem::InUse;
                attempt.reason = std::string(kProgressFileInUse);
                attempt.store.reset();
                return attempt;
            }
            Log::warning("saved progress: cannot lock " + path.string() + " (" +
                         std::strerror(errno) + "); another copy of the game could share it");
            break;
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
            named.st_ino == info.st_ino)
            break;
        attempt.lock = FileLock();  // locked a file that is no longer the progress file
    }

    attempt.store.reset(new SqlitePrefStore());
    SqlitePrefStore& store = *attempt.store;
    store.path_ = path;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    store.db_.reset(db);  // a handle comes back even on failure and must be closed
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    // Closing would fold the log into the main file and delete it, even when the check below
    // finds the file damaged: the copy moved aside would then not be what was on disk.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // The first read of a file that is not a database fails here; a damaged one lists its faults.
    std::string check;
    rc = first_result(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    if (check != "ok") return fail(SQLITE_CORRUPT, "the check found: " + printable(check));

    // A database of some other program can hold a table of that name with other columns; find
    // out before changing anything in the file.
    std::string ours;
    rc = first_result(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", ours);
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    if (ours != "0") {
        for (const char* sql : {kSelectAll, kUpsert}) {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
            SqliteStatement owner(probe);
            if (rc != SQLITE_OK) return fail(rc, "not a store of this game: " + describe(db, rc));
        }
    }

    // A new, empty file has nothing to protect while its header and table are first written:
    // the rollback journal and the log's first header need not be synced then (four syncs and
    // two of the folder, the costliest part of a first start). A power cut meanwhile leaves an
    // empty file or none, made again next time. The main file is synced with the first
    // checkpoint (a race's end, the exit), before which no save in the log is synced either.
    const bool fresh = attempt.lock.fd >= 0 && lock_info.st_size == 0;
    if (fresh) exec(db, "PRAGMA synchronous=OFF");
    std::string mode;
    rc = first_result(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    store.wal_ = mode == "wal";
    if (!store.wal_)
        Log::warning("saved progress: no write-ahead log on this file system (journal mode '" +
                     printable(mode) + "'), every save is synced instead");
    rc = exec(db, kCreateTable);
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    // The new file's name, as SQLite would after making its journal; where a folder cannot be
    // synced it goes on, as SQLite does.
    if (fresh) sync_folder_of(path);
    // In WAL mode a NORMAL commit is in the log (the OS has it) when the write returns, which
    // survives the process dying; without WAL, FULL keeps every commit safe on its own.
    rc = exec(db, store.wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));

    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsert, -1, &raw, nullptr);
    store.upsert_.reset(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, kDelete, -1, &raw, nullptr);
        store.delete_.reset(raw);
    }
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));

    rc = load_rows(db, store.cache_);
    if (rc != SQLITE_OK) return fail(rc, describe(db, rc));
    // A sound file: closing may fold the log in again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store.lock_ = std::move(attempt.lock);
    return attempt;
}

SqlitePrefStore::Values SqlitePrefStore::read_what_survives(const fs::path& path) {
    Values values;
    auto read_from = [&values](const std::string& name, int flags) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_READONLY, nullptr);
        SqliteDb db(raw);
        if (rc != SQLITE_OK) return rc;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        return load_rows(raw, values);
    };
    if (read_from(path.string(), SQLITE_OPEN_NOMUTEX) == SQLITE_OK || !values.empty())
        return values;
    // A WAL file in a folder we cannot write opens only as immutable: what the main file holds.
    read_from(immutable_uri(path), SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
    return values;
}

std::optional<PrefValue> SqlitePrefStore::read(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefStore::write(std::string_view key, PrefValue value) {
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (change_depth_ > 0 && (!change_open_ || change_failed_)) {
        // The action's transaction could not start, or has failed: the rest of it waits too, and
        // is saved whole with the retry.
        unsaved_.emplace(key);
        change_keys_.emplace(key);
        return;
    }
    note_result(store_row(key, it->second), key);
}

void SqlitePrefStore::remove(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
    if (change_depth_ > 0 && (!change_open_ || change_failed_)) {
        unsaved_.emplace(key);
        change_keys_.emplace(key);
        return;
    }
    // Deleted even when not cached, so a row that did not decode goes too.
    note_result(delete_row(key), key);
}

void SqlitePrefStore::begin_change() {
    if (change_depth_++ > 0) return;
    change_failed_ = false;
    change_keys_.clear();
    // IMMEDIATE takes the write lock now, so the commit cannot find the file busy halfway.
    const int rc = exec(db_.get(), "BEGIN IMMEDIATE");
    change_open_ = rc == SQLITE_OK;
    if (!change_open_) note_failure(rc, "(an action's saves)");
}

void SqlitePrefStore::end_change() {
    if (change_depth_ == 0 || --change_depth_ > 0) return;
    if (!change_open_) {
        retry_unsaved();  // the whole action, in one transaction of its own
        return;
    }
    change_open_ = false;
    int rc = change_failed_ ? SQLITE_ABORT : exec(db_.get(), "COMMIT");
    if (rc == SQLITE_OK) {
        change_keys_.clear();
        return;
    }
    if (!change_failed_) rc = sqlite3_extended_errcode(db_.get());
    // None of it: the file keeps the state before the action, the run keeps the values, and the
    // action is saved whole by a later retry.
    if (!sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK");
    for (const std::string& key : change_keys_)
        unsaved_.insert(key);
    if (!change_failed_) note_failure(rc, "(an action's saves)");
    change_keys_.clear();
}

void SqlitePrefStore::flush() {
    retry_unsaved();
    if (!unsaved_.empty()) {
        Log::warning("saved progress: " + std::to_string(unsaved_.size()) +
                     " values still could not be written to " + path_.string());
    }
    // Without WAL every commit was synced already; inside an action the checkpoint waits for it.
    if (!wal_ || change_depth_ > 0) return;
    // NORMAL commits are in the log but not synced. A TRUNCATE checkpoint syncs the log, copies it
    // into the main file, syncs that and empties the log, so everything so far survives a power
    // cut and the log takes no room on the disk. It costs a few fsyncs, which is why only the
    // moments that ask for it (a race's end, the wheel's free turn, the exit) pay them.
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::warning("saved progress: could not flush " + path_.string() + ": " +
                     describe(db_.get(), rc));
}

int SqlitePrefStore::store_row(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* s = upsert_.get();
    // A null pointer would bind NULL rather than the empty key.
    sqlite3_bind_text64(s, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const PrefKind kind = pref_kind_of(value);
    sqlite3_bind_text(s, 2, pref_kind_name(kind), -1, SQLITE_STATIC);
    switch (kind) {
        case PrefKind::Int:
            sqlite3_bind_int(s, 3, std::get<int>(value));
            break;
        case PrefKind::Float:
            sqlite3_bind_double(s, 3, std::get<float>(value));
            break;
        case PrefKind::String: {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);  // the bound texts are not ours to keep
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePrefStore::delete_row(std::string_view key) {
    sqlite3_stmt* s = delete_.get();
    sqlite3_bind_text64(s, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqlitePrefStore::retry_unsaved() {
    if (unsaved_.empty()) {
        retry_rows();  // ends a failure streak that has nothing left to save
        return;
    }
    if (change_depth_ > 0) {
        // Part of the action under way: they commit with it, or go back to waiting with it.
        if (!change_open_) return;
        change_keys_.insert(unsaved_.begin(), unsaved_.end());
        retry_rows();
        return;
    }
    // What waits may be a whole action or more: it reaches the file together or not at all.
    if (exec(db_.get(), "BEGIN IMMEDIATE") != SQLITE_OK) return;
    const std::set<std::string, std::less<>> waiting = unsaved_;
    retry_rows();
    const bool written = unsaved_.empty();
    if (written && exec(db_.get(), "COMMIT") == SQLITE_OK) return;
    const int rc = sqlite3_extended_errcode(db_.get());
    if (!sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK");
    unsaved_ = waiting;
    if (written) {
        save_problem_ = failure_reason(db_.get(), rc);
        failing_ = true;
    }
}

// Writes the waiting rows one after another inside whatever transaction is open.
void SqlitePrefStore::retry_rows() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto cached = cache_.find(*it);
        const int rc = cached != cache_.end() ? store_row(*it, cached->second) : delete_row(*it);
        if (rc != SQLITE_OK) {
            save_problem_ = failure_reason(db_.get(), rc);
            if (change_depth_ > 0) change_failed_ = true;
            return;  // still failing: the next save tries again
        }
        it = unsaved_.erase(it);
    }
    save_problem_.clear();
    if (failing_) {
        failing_ = false;
        Log::write("saved progress: writing to " + path_.string() + " works again");
    }
}

void SqlitePrefStore::note_failure(int rc, std::string_view key) {
    save_problem_ = failure_reason(db_.get(), rc);
    // Once per streak: a full disk would otherwise log every save.
    if (!failing_)
        Log::error("saved progress: could not write '" + printable(key) + "' to " + path_.string() +
                   " (" + save_problem_ + "); it is kept for this run and saving will be retried");
    failing_ = true;
}

void SqlitePrefStore::note_result(int rc, std::string_view key) {
    if (change_depth_ > 0) change_keys_.emplace(key);
    if (rc != SQLITE_OK) {
        unsaved_.emplace(key);
        if (change_depth_ > 0) change_failed_ = true;
        note_failure(rc, key);
        return;
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    retry_unsaved();
}

OpenedPrefStore open_pref_store(const fs::path& path) {
    using Problem = SqlitePrefStore::OpenProblem;
    const std::string where = path.string();

    // SQLite would take these as a private temporary or in-memory database and lose everything.
    if (path.empty() || path == ":memory:") {
        return in_memory({}, "No file was given for saved progress (\"" + where +
                                 "\"): progress will not be kept after this run.");
    }

    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return in_memory({}, "Cannot create the folder for saved progress " +
                                 path.parent_path().string() + " (" + ec.message() +
                                 "): progress will not be kept after this run.");
    }

    // A FIFO would hold the open until something writes into it; a folder, socket or device is
    // no place for progress either.
    auto cannot_save = [&where](std::string_view reason) {
        return "Cannot save progress to " + where + " (" + std::string(reason) +
               "): progress will not be kept after this run.";
    };
    const fs::file_type type = fs::status(path, ec).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found &&
        type != fs::file_type::none)
        return in_memory({}, cannot_save("it is not a regular file"));

    auto attempt = SqlitePrefStore::open(path);
    if (attempt.problem == Problem::None) return {std::move(attempt.store), true, {}};

    // Whatever still reads is offered for this run or carried into the fresh store.
    SqlitePrefStore::Values survivors;
    if (fs::is_regular_file(path, ec)) survivors = SqlitePrefStore::read_what_survives(path);
    if (attempt.problem == Problem::Unavailable)
        return in_memory(survivors, cannot_save(attempt.reason));
    if (attempt.problem == Problem::InUse) {
        OpenedPrefStore opened = in_memory(survivors, cannot_save(attempt.reason));
        opened.in_use = true;
        return opened;
    }

    std::string move_error;
    const fs::path aside = move_aside(path, move_error);
    if (aside.empty()) {
        return in_memory(survivors, "Saved progress in " + where + " is damaged (" +
                                        attempt.reason + ") and could not be moved aside (" +
                                        move_error +
                                        "): progress will not be kept after this run.");
    }
    auto fresh = SqlitePrefStore::open(path);
    if (fresh.problem != Problem::None) {
        return in_memory(survivors, "Saved progress in " + where + " was damaged (" +
                                        attempt.reason + ") and was kept as " + aside.string() +
                                        "; a new store could not be started (" + fresh.reason +
                                        "): progress will not be kept after this run.");
    }
    for (const auto& [key, value] : survivors)
        fresh.store->write(key, value);
    std::string message = "Saved progress in " + where + " was damaged (" + attempt.reason +
                          "). It was kept as " + aside.string() + " and a new store was started";
    message += survivors.empty()
                   ? "."
                   : "; " + std::to_string(survivors.size()) + " saved values were recovered.";
    Log::error(message);
    return {std::move(fresh.store), true, std::move(message)};
}

}  // namespace vk
