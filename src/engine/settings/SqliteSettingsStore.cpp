#include "engine/settings/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/settings/SettingsStoreError.h"

namespace engine {
namespace {

// Long enough to ride out a backup tool or the sqlite3 shell reading the file (a second copy
// of the game never gets this far: ProfileLock), short enough that a stuck lock shows up as an error instead of a frozen game.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "CREATE TABLE settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL)))";

// One statement per type; a key changing type clears the other column so exactly one of
// the two is ever set.
constexpr const char* kUpsertInt =
    "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL)"
    " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* kUpsertText =
    "INSERT INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2)"
    " ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what, bool diskFull = false) {
    std::string message = "profile store ";
    message += Quoted(file.string());
    message += ": ";
    message += what;
    throw SettingsStoreError(message, diskFull);
}

// Whether `rc` failed for want of space: the file or its log could not grow, or the
// shared-memory index beside it could not be made.
bool DiskFull(sqlite3* db, int rc) {
    if ((rc & 0xFF) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE) return true;
    const int error = sqlite3_system_errno(db);
    return (rc & 0xFF) == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT);
}

std::string Hex(std::int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%08" PRIX64, static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
    return buffer;
}

struct StatementFinalizerLocal {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using LocalStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizerLocal>;

// A read-only query run once during open; failures name the file and say what was asked.
class Query {
public:
    Query(sqlite3* db, const std::filesystem::path& file, const char* sql) : db_(db), file_(file) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        statement_.reset(raw);
        if (rc != SQLITE_OK) {
            FailWith(rc);
        }
    }

    bool Next() {
        const int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        FailWith(rc);
    }

    sqlite3_stmt* get() const { return statement_.get(); }

    std::string_view Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
        if (text == nullptr) {
            return {};
        }
        return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column))};
    }

private:
    [[noreturn]] void FailWith(int rc) const {
        if ((rc & 0xFF) == SQLITE_NOTADB) {
            Fail(file_, "is not a SQLite database");
        }
        if ((rc & 0xFF) == SQLITE_READONLY) {
            Fail(file_, std::string("cannot be written: ") + sqlite3_errmsg(db_) + "; it was left untouched");
        }
        const bool full = DiskFull(db_, rc);
        Fail(file_, std::string("cannot be read: ") + (full ? "the disk is full" : sqlite3_errmsg(db_)), full);
    }

    sqlite3* db_;
    const std::filesystem::path& file_;
    LocalStatement statement_;
};

void Exec(sqlite3* db, const std::filesystem::path& file, const char* sql, std::string_view doing) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string what = "cannot ";
        what += doing;
        what += ": ";
        what += error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        Fail(file, what, DiskFull(db, rc));
    }
}

std::int64_t PragmaInt(sqlite3* db, const std::filesystem::path& file, const char* sql) {
    Query query(db, file, sql);
    return query.Next() ? sqlite3_column_int64(query.get(), 0) : 0;
}

// What the file holds, read without writing anything to it.
struct Contents {
    std::int64_t applicationId = 0;
    std::int64_t schemaVersion = 0;
    std::vector<std::string> tables;  // every table, ours or not
    std::size_t schemaObjects = 0;    // tables, indexes, views and triggers

    bool IsBlank() const { return applicationId == 0 && schemaObjects == 0; }
};

Contents Inspect(sqlite3* db, const std::filesystem::path& file) {
    Contents contents;
    // Reading the header first turns "not a database" into its own clear error.
    contents.applicationId = PragmaInt(db, file, "PRAGMA application_id");
    contents.schemaVersion = PragmaInt(db, file, "PRAGMA user_version");
    Query schema(db, file, "SELECT type, name FROM sqlite_schema ORDER BY name");
    while (schema.Next()) {
        ++contents.schemaObjects;
        if (schema.Text(0) == "table") {
            contents.tables.emplace_back(schema.Text(1));
        }
    }
    return contents;
}

// Runs `work` inside a transaction the caller began; if it throws, the transaction is
// rolled back so the file is left as it was.
template <typename Work>
auto RolledBackIfItThrows(sqlite3* db, Work work) {
    try {
        return work();
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The header and the schema read in one snapshot: read apart, another process creating the
// same new profile in between shows a table without our mark, a "foreign" database.
Contents InspectAtOnce(sqlite3* db, const std::filesystem::path& file) {
    Exec(db, file, "BEGIN", "look inside the profile");
    return RolledBackIfItThrows(db, [&] {
        Contents contents = Inspect(db, file);
        Exec(db, file, "COMMIT", "end the look inside the profile");
        return contents;
    });
}

// The switch to WAL needs the file to itself and, unlike other statements, does not wait
// for a busy file on its own: another program opening the profile at the same moment would
// make it fail. Try again for as long as any other statement would wait.
void SwitchToWal(sqlite3* db, const std::filesystem::path& file) {
    constexpr int kRetryMs = 5;
    for (int waited = 0;; waited += kRetryMs) {
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xFF) != SQLITE_BUSY || waited >= kBusyTimeoutMs) {
            Fail(file, std::string("cannot switch to its write-ahead log: ") + sqlite3_errmsg(db), DiskFull(db, rc));
        }
        sqlite3_sleep(kRetryMs);
    }
}

std::string JoinTables(const std::vector<std::string>& tables) {
    std::string out;
    for (const auto& table : tables) {
        if (!out.empty()) {
            out += ", ";
        }
        out += table;
    }
    return out;
}

// A damaged page (a disk fault, a stray write) would surface later as a failed set in
// the middle of play; look at every page now and refuse the file instead. Nothing here writes.
void CheckIntact(sqlite3* db, const std::filesystem::path& file) {
    Query check(db, file, "PRAGMA quick_check(1)");
    if (!check.Next()) return;
    const std::string verdict(check.Text(0));
    if (verdict != "ok") Fail(file, "is damaged (" + verdict + "); it was left untouched");
}

// A file the game may read but not write would lose every set; say so at open.
void CheckWritable(sqlite3* db, const std::filesystem::path& file) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        Fail(file, "cannot be written (the file or its folder is read-only); it was left untouched");
    }
}

// Refuses anything that is not one of our profiles. Nothing here writes.
void CheckIsProfile(sqlite3* db, const std::filesystem::path& file, const Contents& contents) {
    if (contents.applicationId != SqliteSettingsStore::kApplicationId) {
        std::string what = "is a SQLite database that belongs to something else (application_id ";
        what += Hex(contents.applicationId);
        if (!contents.tables.empty()) {
            what += ", tables: " + JoinTables(contents.tables);
        }
        what += "); it was left untouched";
        Fail(file, what);
    }
    if (contents.schemaVersion > SqliteSettingsStore::kSchemaVersion) {
        Fail(file, "was written by a newer version of the game (profile version " + std::to_string(contents.schemaVersion) +
                       "); it was left untouched");
    }
    bool hasKey = false;
    bool hasInt = false;
    bool hasText = false;
    Query columns(db, file, "SELECT name FROM pragma_table_info('settings')");
    while (columns.Next()) {
        const std::string_view name = columns.Text(0);
        hasKey = hasKey || name == "key";
        hasInt = hasInt || name == "int_value";
        hasText = hasText || name == "text_value";
    }
    if (!hasKey || !hasInt || !hasText) {
        Fail(file, "is marked as a profile but has no usable settings table; it was left untouched");
    }
}

// Makes a blank file into a profile. The second look inside the write lock keeps two
// processes that open the same new file at once from both creating the table.
Contents InitialiseIfBlank(sqlite3* db, const std::filesystem::path& file, Contents contents) {
    if (!contents.IsBlank()) {
        return contents;
    }
    Exec(db, file, "BEGIN IMMEDIATE", "lock the new profile");
    return RolledBackIfItThrows(db, [&] {
        Contents now = Inspect(db, file);
        if (!now.IsBlank()) {
            Exec(db, file, "ROLLBACK", "release the profile lock");
            return now;
        }
        Exec(db, file, kCreateSchema, "create the settings table");
        const std::string marks = "PRAGMA application_id = " + std::to_string(SqliteSettingsStore::kApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(SqliteSettingsStore::kSchemaVersion);
        Exec(db, file, marks.c_str(), "mark the new profile");
        Exec(db, file, "COMMIT", "save the new profile");
        return Inspect(db, file);
    });
}

// Values this build cannot represent are refused instead of clamped: a silently changed
// value would be written back on the next set and lost for good.
MemorySettingsStore LoadValues(sqlite3* db, const std::filesystem::path& file) {
    MemorySettingsStore values;
    Query rows(db, file, "SELECT key, int_value, text_value FROM settings");
    std::size_t row = 0;
    while (rows.Next()) {
        ++row;
        sqlite3_stmt* statement = rows.get();
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
            Fail(file, "row " + std::to_string(row) + " of the settings table has a key that is not text");
        }
        const std::string key(rows.Text(0));
        const int intType = sqlite3_column_type(statement, 1);
        const int textType = sqlite3_column_type(statement, 2);
        const auto badValue = [&](std::string_view why) { Fail(file, "setting " + Quoted(key) + " " + std::string(why)); };
        if (intType != SQLITE_NULL && textType != SQLITE_NULL) {
            badValue("holds both a number and a text value");
        }
        if (intType == SQLITE_NULL && textType == SQLITE_NULL) {
            badValue("holds no value");
        }
        if (intType != SQLITE_NULL) {
            if (intType != SQLITE_INTEGER) {
                badValue("holds a number column value that is not an integer");
            }
            const std::int64_t value = sqlite3_column_int64(statement, 1);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                badValue("holds " + std::to_string(value) + ", which is outside the 32-bit range");
            }
            values.SetInt(key, static_cast<std::int32_t>(value));
        } else {
            if (textType != SQLITE_TEXT) {
                badValue("holds a text column value that is not text");
            }
            values.SetString(key, rows.Text(2));
        }
    }
    return values;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text, const std::filesystem::path& file,
              std::string_view key) {
    // An empty string_view may carry a null pointer, which SQLite would store as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    const int rc = sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(statement);
        Fail(file, "cannot save setting " + Quoted(key) + ": " + sqlite3_errstr(rc));
    }
}

}  // namespace

void SqliteSettingsStore::DatabaseCloser::operator()(sqlite3* db) const noexcept { sqlite3_close(db); }

void SqliteSettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            Fail(file, "cannot create its folder " + Quoted(folder.string()) + ": " + error.message());
        }
    }

    // Before SQLite touches the file: a second copy of the game must not even create its log.
    ProfileLock lock = ProfileLock::Take(file);
    std::string openProblem;
    std::optional<Connection> connection;
    try {
        connection = Connect(file, false);
    } catch (const SettingsStoreError& error) {
        if (!error.diskFull()) throw;
        // No room for the log's shared-memory index beside the file: read it once more
        // holding the file alone, which keeps that index in memory. The values read, the game
        // plays on them; writes land once the disk has room again.
        connection = Connect(file, true);
        openProblem = "profile store " + Quoted(file.string()) + ": the disk is full";
    }
    auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(file, std::move(lock), std::move(*connection)));
    store->openProblem_ = std::move(openProblem);
    return store;
}

SqliteSettingsStore::Connection SqliteSettingsStore::Connect(const std::filesystem::path& file, bool fileAlone) {
    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    Database db(raw);  // owned even on failure: SQLite hands back a handle to close
    if (openRc != SQLITE_OK) {
        Fail(file, std::string("cannot be opened or created: ") + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openRc)),
             db && DiskFull(db.get(), openRc));
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Before the first read, or the index is made on disk after all.
    if (fileAlone) Exec(db.get(), file, "PRAGMA locking_mode = EXCLUSIVE", "hold the profile alone");

    // Look before writing anything: a file that isn't ours must stay byte-for-byte as it was.
    CheckWritable(db.get(), file);
    const Contents contents = InitialiseIfBlank(db.get(), file, InspectAtOnce(db.get(), file));
    CheckIsProfile(db.get(), file, contents);
    MemorySettingsStore values = LoadValues(db.get(), file);
    // After the value checks, which name the setting at fault more exactly.
    CheckIntact(db.get(), file);

    // WAL keeps each autocommit set to one append; with synchronous=NORMAL a set survives
    // the process dying as soon as it returns. Where WAL is unavailable SQLite keeps its
    // rollback journal, which gives the same guarantee at a higher cost per set.
    SwitchToWal(db.get(), file);
    Exec(db.get(), file, "PRAGMA synchronous = NORMAL", "set the sync mode");
    // A small log: folded back into the file after every batch (see Commit) and at the
    // latest every 256 sets (1 MiB; more often costs a set more than it saves), then cut
    // back to 256 KiB when it starts over, so that it never takes much of a small disk.
    Exec(db.get(), file, "PRAGMA wal_autocheckpoint = 256; PRAGMA journal_size_limit = 262144", "limit its log");
    // A read through the log now makes its index beside a new profile too, so that a disk
    // with no room for it is found here (and the profile held alone) rather than at the
    // first write.
    Exec(db.get(), file, "SELECT count(*) FROM settings", "read it through its log");

    const auto prepare = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        Statement owned(statement);
        if (rc != SQLITE_OK) {
            Fail(file, std::string("cannot prepare its statements: ") + sqlite3_errmsg(db.get()));
        }
        return owned;
    };
    Statement upsertInt = prepare(kUpsertInt);
    Statement upsertText = prepare(kUpsertText);
    return Connection{std::move(db), std::move(upsertInt), std::move(upsertText), std::move(values)};
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, ProfileLock lock, Connection connection)
    : file_(std::move(file)),
      lock_(std::move(lock)),
      db_(std::move(connection.db)),
      upsertInt_(std::move(connection.upsertInt)),
      upsertText_(std::move(connection.upsertText)),
      values_(std::move(connection.values)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

std::int32_t SqliteSettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return values_.GetInt(key, fallback);
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    return values_.GetString(key, fallback);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

void SqliteSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    WithRoom([&] {
        sqlite3_stmt* statement = upsertInt_.get();
        BindText(statement, 1, key, file_, key);
        sqlite3_bind_int(statement, 2, value);
        Execute(statement, key);
    });
    values_.SetInt(key, value);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    WithRoom([&] {
        sqlite3_stmt* statement = upsertText_.get();
        BindText(statement, 1, key, file_, key);
        BindText(statement, 2, value, file_, key);
        Execute(statement, key);
    });
    values_.SetString(key, value);
}

void SqliteSettingsStore::Stage(const Batch::Write& write) {
    if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
        sqlite3_stmt* statement = upsertInt_.get();
        BindText(statement, 1, write.key, file_, write.key);
        sqlite3_bind_int(statement, 2, *number);
        Execute(statement, write.key);
    } else {
        sqlite3_stmt* statement = upsertText_.get();
        BindText(statement, 1, write.key, file_, write.key);
        BindText(statement, 2, std::get<std::string>(write.value), file_, write.key);
        Execute(statement, write.key);
    }
}

void SqliteSettingsStore::Commit(const Batch& batch) {
    if (batch.empty()) return;
    WithRoom([&] {
        Exec(db_.get(), file_, "BEGIN IMMEDIATE", "start saving settings together");
        try {
            for (const Batch::Write& write : batch.writes()) Stage(write);
            Exec(db_.get(), file_, "COMMIT", "save settings together");
        } catch (...) {
            if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    });
    // The mirror follows only once the file holds every value.
    values_.Commit(batch);
    // Batches are the results (a level's stars and cash, a purchase): the log goes back into
    // the file after each, so it stays small.
    Checkpoint();
}

template <typename Write>
void SqliteSettingsStore::WithRoom(const Write& write) {
    try {
        write();
    } catch (const SettingsStoreError& error) {
        if (!error.diskFull()) throw;
        // Most of what the profile holds on disk beyond its pages is its log: folded back and
        // cut to nothing, it makes room for the write, which goes once more.
        Checkpoint();
        write();
    }
}

void SqliteSettingsStore::Checkpoint() {
    // A failed checkpoint loses nothing: the log still holds every write.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteSettingsStore::Execute(sqlite3_stmt* statement, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return;
    }
    // Take the message before reset, which may replace it.
    std::string what = "cannot save setting " + Quoted(key) + ": " + sqlite3_errmsg(db_.get());
    const bool full = DiskFull(db_.get(), rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    Fail(file_, what, full);
}

}  // namespace engine
