#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/ProfileLock.h"
#include "engine/settings/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's profile on disk: one SQLite file, marked with its own application_id so that
// it is never confused with, or written over, anybody else's database.
//
// Every set is written through in autocommit before it returns, so a crash or a kill right
// after it keeps the value. Reads come from an in-memory copy loaded at open, which makes a
// Get a hash lookup. A store is the only writer of its file: it holds the profile's lock
// (ProfileLock) from open to close, and a second open anywhere meanwhile is refused.
//
// Not thread-safe: use one store from one thread at a time.
class SqliteSettingsStore final : public SettingsStore {
public:
    static constexpr std::int32_t kApplicationId = 0x53435046;  // "SCPF"
    static constexpr std::int32_t kSchemaVersion = 1;

    // Opens the profile at `file`, creating it (and its folder) when missing. Throws
    // SettingsStoreError when the file is in use by another store (in this process or
    // another), cannot be opened or created, is not a SQLite database, is some other
    // program's database, or holds a value this game cannot read.
    // A file that is refused is left exactly as it was. On a full disk a profile that can
    // still be read opens (see openProblem); its writes fail until there is room.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file);

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;
    ~SqliteSettingsStore() override;

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool HasKey(std::string_view key) const override;

    // Throw SettingsStoreError when SQLite refuses the write; the value read back is then
    // still the one from before the call. A write refused for want of space first folds
    // the log back into the file and cuts it short, then goes once more.
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    // One transaction: a refused write rolls back the others, and the values read back are
    // then all still the ones from before the call.
    void Commit(const Batch& batch) override;

    const std::filesystem::path& File() const { return file_; }
    // Why the disk was full at open, so that the profile was only read; empty otherwise.
    const std::string& openProblem() const { return openProblem_; }
    // Every key the profile holds with its value, sorted by key.
    std::vector<Batch::Write> Entries() const { return values_.Entries(); }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    struct Connection {
        Database db;
        Statement upsertInt;
        Statement upsertText;
        MemorySettingsStore values;
    };
    // Opens, checks and reads the file. `fileAlone`: SQLite's exclusive locking mode, which
    // keeps the log's index in memory instead of in a file beside the profile.
    static Connection Connect(const std::filesystem::path& file, bool fileAlone);
    SqliteSettingsStore(std::filesystem::path file, ProfileLock lock, Connection connection);

    void Execute(sqlite3_stmt* statement, std::string_view key);
    void Stage(const Batch::Write& write);
    template <typename Write>
    void WithRoom(const Write& write);
    void Checkpoint();

    // Declared before the statements: members are destroyed in reverse order, and every
    // statement must be finalized before the connection closes, the connection before the
    // lock goes.
    std::filesystem::path file_;
    ProfileLock lock_;
    Database db_;
    Statement upsertInt_;
    Statement upsertText_;
    MemorySettingsStore values_;
    std::string openProblem_;
};

}  // namespace engine
