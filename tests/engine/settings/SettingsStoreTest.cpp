/*
 * Checks the settings back-ends against real files and environment variables. A typed fixture runs
 * the shared rules on the memory and the SQLite store, reopening the latter before reading back,
 * so both must give the same answers. The SQLite-only tests prepare a file through raw bytes or a
 * second connection, then open it and compare error text, bytes and rows. A profile admits one
 * store at a time, so a test closes its store before opening the file again unless refusal is the
 * point. The last tests set environment variables and compare the resulting folders.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/ProfilePath.h"
#include "engine/settings/SettingsStoreError.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::MemorySettingsStore;
using engine::SettingsStore;
using engine::SettingsStoreError;
using engine::SqliteSettingsStore;

// A fresh folder per test, so tests never see each other's profiles.
class TempDirTest : public ::testing::Test {
protected:
    // Must stay declared before dir_, which is initialised from it; members are built in the order
    // they are declared.
    testing_support::TempFolder folder_;
    const fs::path dir_ = folder_.path();
};

// A file that cannot be opened reads as an empty string, with no failure reported here.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output cuts an existing file to nothing first, so the file ends up holding exactly
// these bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Runs SQL on the file through a separate connection, the way another program would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the assertion, which returns from this function when it fails and would otherwise leave the
    // file open.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

// Returns the first column of the first row, or -1 when the statement cannot be prepared or gives
// no row. It reads integers only, so checks on text are phrased as a count. The read-only
// connection cannot create a missing file.
std::int64_t QueryInt(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one. Finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// --- Behaviour every back-end shares -----------------------------------------------------

struct MemoryBackend {
    // The folder is ignored; the parameter is there so the fixture can open either back-end with
    // the same call.
    static std::unique_ptr<SettingsStore> Open(const fs::path&) { return std::make_unique<MemorySettingsStore>(); }
    static constexpr bool kPersists = false;
};

// Uses the same file name in the test's folder each time, so a second Open finds what the first
// one wrote.
struct SqliteBackend {
    static std::unique_ptr<SettingsStore> Open(const fs::path& dir) { return SqliteSettingsStore::Open(dir / "profile.db"); }
    static constexpr bool kPersists = true;
};

// Opens a new store for each test through the Backend parameter, which also says whether Reopen
// has a file to go back to.
template <typename Backend>
class SettingsStoreTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        store_ = Backend::Open(dir_);
    }
    void TearDown() override {
        // Closes the store while its folder still exists; the folder goes later, with the base
        // fixture.
        store_.reset();
        TempDirTest::TearDown();
    }

    // For a store on disk every check after this reads what came back from the file.
    void Reopen() {
        // A memory store is left alone, since a new one would be empty and the values under test
        // would be gone.
        if constexpr (Backend::kPersists) {
            // The old store must close before the new one opens. A plain assignment would call
            // Open while the profile is still held, and Open would refuse it.
            store_.reset();
            store_ = Backend::Open(dir_);
        }
    }

    // Reopen destroys the object behind this reference, so tests call store() again after it
    // rather than keep an earlier result.
    SettingsStore& store() { return *store_; }

    std::unique_ptr<SettingsStore> store_;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Makes each TYPED_TEST below run twice, once per back-end.
TYPED_TEST_SUITE(SettingsStoreTest, Backends);

// With no fallback given, an absent key reads as 0 or as an empty string, so HasKey is what tells
// it from a stored zero.
TYPED_TEST(SettingsStoreTest, AbsentKeyReadsAsFallback) {
    SettingsStore& s = this->store();
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins"), 0);
    EXPECT_EQ(s.GetInt("Coins", 250), 250);
    EXPECT_EQ(s.GetString("Nickname"), "");
    EXPECT_EQ(s.GetString("Nickname", "Rookie"), "Rookie");
}

TYPED_TEST(SettingsStoreTest, IntsRoundTripAcrossTheWholeRange) {
    const std::vector<std::int32_t> values = {
        0, 1, -1, 1'000'000, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (std::size_t i = 0; i < values.size(); ++i) {
        this->store().SetInt("int." + std::to_string(i), values[i]);
    }
    this->Reopen();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The fallback 7 is not among the values, so a key that was lost cannot pass for one that
        // was kept.
        EXPECT_EQ(this->store().GetInt("int." + std::to_string(i), 7), values[i]) << "value #" << i;
    }
}

TYPED_TEST(SettingsStoreTest, StringsRoundTripByteForByte) {
    // The accented text checks bytes above 0x7F, and the quotes would break a store that pasted
    // values into its SQL. The empty string is told from a missing one by the fallback used when
    // reading.
    const std::vector<std::string> values = {"", "Rookie", "na\xC3\xAFve \xE2\x9C\x93", "with 'quotes'; DROP TABLE settings;--",
                                             std::string(10'000, 'x')};
    for (std::size_t i = 0; i < values.size(); ++i) {
        this->store().SetString("text." + std::to_string(i), values[i]);
    }
    // A default string_view has a null data pointer; it must still be an empty string.
    this->store().SetString("text.null", std::string_view{});
    this->Reopen();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(this->store().GetString("text." + std::to_string(i), "fallback"), values[i]) << "value #" << i;
    }
    EXPECT_TRUE(this->store().HasKey("text.null"));
    EXPECT_EQ(this->store().GetString("text.null", "fallback"), "");
}

TYPED_TEST(SettingsStoreTest, ZeroAndEmptyValuesStillCountAsPresent) {
    this->store().SetInt("FirstTime", 0);
    this->store().SetString("Nickname", "");
    this->Reopen();
    EXPECT_TRUE(this->store().HasKey("FirstTime"));
    EXPECT_TRUE(this->store().HasKey("Nickname"));
    // The fallback is 1, so a 0 here can only have come from the stored value.
    EXPECT_EQ(this->store().GetInt("FirstTime", 1), 0);
}

TYPED_TEST(SettingsStoreTest, OverwriteKeepsTheLatestValue) {
    SettingsStore& s = this->store();
    s.SetInt("Coins", 10);
    s.SetInt("Coins", 25);
    s.SetString("Nickname", "Rookie");
    s.SetString("Nickname", "Ace");
    this->Reopen();
    EXPECT_EQ(this->store().GetInt("Coins"), 25);
    EXPECT_EQ(this->store().GetString("Nickname"), "Ace");
}

// Values are not converted between types: the text "12" does not read as the number 12. HasKey
// answers for the key whatever its type.
TYPED_TEST(SettingsStoreTest, ReadingTheOtherTypeGivesTheFallback) {
    SettingsStore& s = this->store();
    s.SetInt("Coins", 10);
    s.SetString("Nickname", "12");
    this->Reopen();
    EXPECT_EQ(this->store().GetString("Coins", "none"), "none");
    EXPECT_EQ(this->store().GetInt("Nickname", -5), -5);
    EXPECT_TRUE(this->store().HasKey("Coins"));
    EXPECT_TRUE(this->store().HasKey("Nickname"));
}

// A key holds one value of one type. The change is checked in both directions, since text left
// behind by a new number would be as wrong as the reverse.
TYPED_TEST(SettingsStoreTest, ChangingAKeysTypeDropsTheOldValue) {
    this->store().SetInt("Weapon", 3);
    this->store().SetString("Weapon", "rifle");
    this->Reopen();
    EXPECT_EQ(this->store().GetString("Weapon"), "rifle");
    EXPECT_EQ(this->store().GetInt("Weapon", -1), -1);

    this->store().SetInt("Weapon", 4);
    this->Reopen();
    EXPECT_EQ(this->store().GetInt("Weapon", -1), 4);
    EXPECT_EQ(this->store().GetString("Weapon", "none"), "none");
}

TYPED_TEST(SettingsStoreTest, KeysAreCaseSensitive) {
    this->store().SetInt("FirstTime", 1);
    this->Reopen();
    EXPECT_FALSE(this->store().HasKey("firsttime"));
    EXPECT_EQ(this->store().GetInt("firsttime", 9), 9);

    // Adds the second spelling beside the first, which must keep its 1: the two are separate keys,
    // also when written.
    this->store().SetInt("firsttime", 2);
    this->Reopen();
    EXPECT_EQ(this->store().GetInt("FirstTime"), 1);
    EXPECT_EQ(this->store().GetInt("firsttime"), 2);
}

// --- The file on disk ---------------------------------------------------------------------

class SqliteStoreFileTest : public TempDirTest {
protected:
    fs::path Profile() const { return dir_ / "profile.db"; }

    // Open must refuse the file, naming it, and leave every byte of it as it was.
    void ExpectRefusedUntouched(const fs::path& file, const std::string& mentions) {
        const std::string before = ReadBytes(file);
        try {
            SqliteSettingsStore::Open(file);
            // This failure does not end the function, so the byte comparison below still runs and
            // shows whether the wrongly opened file was changed too.
            ADD_FAILURE() << "opened " << file << " instead of refusing it";
        } catch (const SettingsStoreError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(mentions), std::string::npos) << message;
        }
        // Compares the main file only; changes that SQLite keeps in a log beside it would not show
        // here.
        EXPECT_EQ(ReadBytes(file), before) << "the refused file was changed";
    }
};

TEST_F(SqliteStoreFileTest, NewProfileIsMarkedAndInWalMode) {
    // Neither folder exists yet, so Open has to create both on the way to the file.
    const fs::path file = dir_ / "nested" / "folders" / "profile.db";
    // The store is a temporary and closes at the end of this statement, so the queries below read
    // a profile nobody holds.
    SqliteSettingsStore::Open(file)->SetInt("Coins", 5);
    // The same number as the 1396920390 that the foreign-database cases write in decimal.
    EXPECT_EQ(QueryInt(file, "PRAGMA application_id"), 0x53435046);
    // WAL mode is recorded in the file itself, so a new connection sees it. The mode is a word,
    // and QueryInt reads numbers, hence the count.
    EXPECT_EQ(QueryInt(file, "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
    EXPECT_EQ(QueryInt(file, "SELECT int_value FROM settings WHERE key = 'Coins' AND text_value IS NULL"), 5);
}

// Two copies of the game started at once on a profile that does not exist yet: one gets
// it as a new profile, the other is told it is in use, and neither takes the other's
// half-made file for a foreign database.
TEST_F(SqliteStoreFileTest, OfTwoOpensOfTheSameNewFileAtOnceOneGetsIt) {
    // Which thread gets ahead depends on timing, so the race is run many times, each on a new
    // file.
    for (int round = 0; round < 40; ++round) {
        const fs::path file = dir_ / ("race-" + std::to_string(round) + ".db");
        std::atomic<int> ready{0};
        // Each thread touches only its own slot of these arrays, and they are read after the
        // joins, so they need no lock.
        std::unique_ptr<SqliteSettingsStore> stores[2];
        std::string problems[2];
        std::thread openers[2];
        for (int i = 0; i < 2; ++i) {
            openers[i] = std::thread([&, i] {
                ++ready;
                // Holds the first thread until the second has started, so both reach Open at
                // nearly the same moment.
                while (ready.load() < 2) {
                }
                try {
                    stores[i] = SqliteSettingsStore::Open(file);
                    stores[i]->SetInt("Opener" + std::to_string(i), 1);
                } catch (const SettingsStoreError& error) {
                    problems[i] = error.what();
                }
            });
        }
        for (std::thread& t : openers) t.join();
        // If neither opened, this picks 1 and the assertion below fails with both messages.
        const int winner = stores[0] ? 0 : 1;
        ASSERT_TRUE(stores[winner]) << "round " << round << ": " << problems[0] << " / " << problems[1];
        EXPECT_EQ(problems[winner], "") << "round " << round;
        const std::string& refused = problems[1 - winner];
        // Had both threads opened the file, this text would be empty and the search would fail, so
        // two winners are caught here.
        EXPECT_NE(refused.find("in use by another copy of the game"), std::string::npos) << "round " << round << ": " << refused;
        // Both slots are cleared because the test need not care who won; a store still held would
        // make the next Open fail.
        stores[0].reset();
        stores[1].reset();
        auto store = SqliteSettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("Opener" + std::to_string(winner)), 1);
        // The refused opener never got as far as its SetInt, so its key must not be in the file.
        EXPECT_FALSE(store->HasKey("Opener" + std::to_string(1 - winner)));
    }
}

// The lock lasts as long as the store: one closed, the profile opens again at once.
TEST_F(SqliteStoreFileTest, AProfileHeldOpenIsRefusedUntilItsStoreCloses) {
    auto held = SqliteSettingsStore::Open(Profile());
    held->SetInt("TotalCash", 500);
    ExpectRefusedUntouched(Profile(), "is in use by another copy of the game");
    // Closing the store is all that is needed to release the profile; the next line opens it
    // straight away.
    held.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(Profile())->GetInt("TotalCash"), 500);
}

// SQLite takes an empty file for an empty database, so there is nothing foreign in it to refuse.
TEST_F(SqliteStoreFileTest, ZeroByteFileBecomesAProfile) {
    WriteBytes(Profile(), "");
    SqliteSettingsStore::Open(Profile())->SetString("Nickname", "Ace");
    EXPECT_EQ(SqliteSettingsStore::Open(Profile())->GetString("Nickname"), "Ace");
}

// A set must be committed when it returns, not held back until close. The lock that keeps out a
// second store still lets a plain SQLite connection read.
TEST_F(SqliteStoreFileTest, SetIsInTheFileBeforeItReturns) {
    auto store = SqliteSettingsStore::Open(Profile());
    store->SetInt("Coins", 77);
    store->SetString("Nickname", "Ace");
    // Read through another connection while the store is still open.
    EXPECT_EQ(QueryInt(Profile(), "SELECT int_value FROM settings WHERE key = 'Coins'"), 77);
    EXPECT_EQ(QueryInt(Profile(), "SELECT count(*) FROM settings WHERE key = 'Nickname' AND text_value = 'Ace'"), 1);
}

TEST_F(SqliteStoreFileTest, RefusesFilesThatAreNotSqlite) {
    // The third text has 15 characters, so the first of the 200 zeros completes SQLite's 16-byte
    // magic and it is the rest of the header that is wrong.
    const std::vector<std::string> contents = {
        "hello, I am a save file from something else\n", std::string(4096, '\xA5'),
        std::string("SQLite format 3") + std::string(200, '\0'),  // right magic, broken header
    };
    for (std::size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE("content #" + std::to_string(i));
        const fs::path file = dir_ / ("junk" + std::to_string(i) + ".db");
        WriteBytes(file, contents[i]);
        ExpectRefusedUntouched(file, "not a SQLite database");
    }
}

TEST_F(SqliteStoreFileTest, RefusesOtherProgramsDatabases) {
    struct Case {
        const char* name;
        std::string setup;
        const char* mentions;
    };
    // Each case differs from a proper profile in its own way, and the expected words show that the
    // right check refused it. 1396920390 is 0x53435046, the mark of a new profile; 1234 is
    // 0x000004D2, the form in which the message gives a foreign id.
    const std::vector<Case> cases = {
        {"foreign table", "CREATE TABLE foo(x); INSERT INTO foo VALUES (1)", "foo"},
        {"look-alike settings table without our mark",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)", "settings"},
        {"only a view", "CREATE VIEW v AS SELECT 1", "belongs to something else"},
        {"another application id, no tables", "PRAGMA application_id = 1234", "0x000004D2"},
        {"foreign table in WAL mode", "PRAGMA journal_mode = WAL; CREATE TABLE foo(x)", "foo"},
        {"our mark but no settings table", "PRAGMA application_id = 1396920390; CREATE TABLE foo(x)", "no usable settings table"},
        {"a newer profile version",
         "PRAGMA application_id = 1396920390; PRAGMA user_version = 2;"
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)",
         "newer version"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const fs::path file = dir_ / ("foreign" + std::to_string(i) + ".db");
        RunSql(file, cases[i].setup);
        ExpectRefusedUntouched(file, cases[i].mentions);
        // Looks for a settings table through SQLite, which also reads a log beside the file, so a
        // table added there is caught even when the main file's bytes are unchanged.
        if (cases[i].setup.find("CREATE TABLE foo") != std::string::npos) {
            EXPECT_EQ(QueryInt(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'"), 0);
        }
    }
}

TEST_F(SqliteStoreFileTest, RefusesPlacesThatCannotHoldAFile) {
    WriteBytes(dir_ / "plain-file", "x");
    fs::create_directory(dir_ / "a-folder");
    // The first path has a plain file where its folder should be, and the second is itself a
    // folder.
    for (const fs::path& file : {dir_ / "plain-file" / "profile.db", dir_ / "a-folder"}) {
        SCOPED_TRACE(file.string());
        try {
            SqliteSettingsStore::Open(file);
            ADD_FAILURE() << "opened " << file;
        } catch (const SettingsStoreError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "x");
}

TEST_F(SqliteStoreFileTest, RefusesStoredValuesItCannotRepresent) {
    struct Case {
        const char* key;
        const char* values;  // the (int_value, text_value) pair as SQL
        const char* mentions;
    };
    // The two large numbers lie one step outside the 32-bit range: 2147483647 is the last that
    // fits and 2147483648 the first that does not. The others have the wrong kind of value, two
    // values, or none.
    const std::vector<Case> cases = {
        {"TooBig", "2147483648, NULL", "2147483648"}, {"TooSmall", "-2147483649, NULL", "-2147483649"},
        {"Fraction", "1.5, NULL", "not an integer"},  {"Word", "'lots', NULL", "not an integer"},
        {"Blob", "NULL, x'00FF'", "not text"},        {"Both", "1, 'one'", "both"},
        {"Neither", "NULL, NULL", "no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const fs::path file = dir_ / (std::string(c.key) + ".db");
        // Lets the store create the profile first, so the bad row is the one thing wrong with the
        // file.
        SqliteSettingsStore::Open(file)->SetInt("Fine", 1);
        RunSql(file, std::string("PRAGMA ignore_check_constraints = ON;"
                                 "INSERT INTO settings(key, int_value, text_value) VALUES ('") +
                         c.key + "', " + c.values + ")");
        // Two calls, because the message must give both the key and the reason. The second also
        // shows that a refused file stays refused.
        ExpectRefusedUntouched(file, std::string("'") + c.key + "'");
        ExpectRefusedUntouched(file, c.mentions);
    }
}

TEST_F(SqliteStoreFileTest, RefusesADamagedFileAtOpenInsteadOfFailingItsFirstWrite) {
    {
        auto store = SqliteSettingsStore::Open(Profile());
        for (int i = 0; i < 400; ++i) store->SetInt("LevelNo" + std::to_string(i) + "Chapter1Stars", i % 4);
    }  // the last connection folds the log back into the file
    // SQLite keeps a text primary key in an index of its own, apart from the table's rows. Its
    // root page is the one to be wiped.
    const std::int64_t indexPage = QueryInt(Profile(), "SELECT rootpage FROM sqlite_schema WHERE type = 'index'");
    const std::int64_t pageSize = QueryInt(Profile(), "PRAGMA page_size");
    // Rules out -1 from a failed query, and page 1, whose loss would destroy the file's header and
    // test a different refusal.
    ASSERT_GT(indexPage, 1);
    std::string bytes = ReadBytes(Profile());
    // The page must already be in the main file; if it were still in the log, there would be
    // nothing here to overwrite.
    ASSERT_GE(static_cast<std::int64_t>(bytes.size()), indexPage * pageSize);
    // Pages count from 1, so page n starts at (n - 1) * pageSize: with 4096-byte pages, page 3 is
    // bytes 8192 to 12287.
    std::fill_n(bytes.begin() + (indexPage - 1) * pageSize, pageSize, '\0');  // zeros over the key index
    WriteBytes(Profile(), bytes);

    ExpectRefusedUntouched(Profile(), "is damaged");
}

TEST_F(SqliteStoreFileTest, AReadOnlyProfileIsReportedAsNotWritable) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
    SqliteSettingsStore::Open(Profile())->SetInt("Coins", 1);
    fs::permissions(Profile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder loses its write permission as well, so no log can be created beside the profile.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectRefusedUntouched(Profile(), "cannot be written");
    // Gives the permission back so that the temporary folder can be emptied afterwards.
    fs::permissions(dir_, fs::perms::owner_all);
}

TEST_F(SqliteStoreFileTest, FailedWriteThrowsAndKeepsTheOldValue) {
    auto store = SqliteSettingsStore::Open(Profile());
    store->SetInt("Locked", 1);
    // The triggers are added from outside while the store is open. There is one for inserts and
    // one for updates, so the write is refused whichever way the store makes it, and the pattern
    // covers both Locked and LockedNew.
    RunSql(Profile(),
           "CREATE TRIGGER no_insert BEFORE INSERT ON settings WHEN NEW.key LIKE 'Locked%'"
           " BEGIN SELECT RAISE(ABORT, 'locked by test'); END;"
           "CREATE TRIGGER no_update BEFORE UPDATE ON settings WHEN NEW.key LIKE 'Locked%'"
           " BEGIN SELECT RAISE(ABORT, 'locked by test'); END;");

    EXPECT_THROW(store->SetInt("Locked", 2), SettingsStoreError);
    EXPECT_THROW(store->SetString("Locked", "two"), SettingsStoreError);
    EXPECT_THROW(store->SetInt("LockedNew", 3), SettingsStoreError);
    // EXPECT_THROW above has already shown that this write throws; it is repeated to read the
    // message, which must name the key and pass on SQLite's own reason.
    try {
        store->SetInt("Locked", 2);
    } catch (const SettingsStoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("'Locked'"), std::string::npos) << message;
        EXPECT_NE(message.find("locked by test"), std::string::npos) << message;
    }
    EXPECT_EQ(store->GetInt("Locked"), 1);
    // The refused change of type must not have happened halfway: the key still holds its number
    // and no text.
    EXPECT_EQ(store->GetString("Locked", "none"), "none");
    EXPECT_FALSE(store->HasKey("LockedNew"));

    // The statements must be usable again after a failure.
    store->SetInt("Coins", 9);
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(Profile())->GetInt("Coins"), 9);
}

// --- A full disk ---------------------------------------------------------------------------

class FullDiskTest : public SqliteStoreFileTest {
protected:
    // Tests call Fill to take the room away and MakeRoom to give some back while a store is open.
    testing_support::SmallDisk disk_;
};

// The log is most of what the profile takes beyond its pages: on a full disk it goes back
// into the file and is cut short, which makes room for the write.
TEST_F(FullDiskTest, AWriteRefusedForWantOfSpaceFoldsTheLogBackAndGoesAgain) {
    auto store = SqliteSettingsStore::Open(Profile());
    for (int i = 0; i < 40; ++i) store->SetInt("TotalCash", i);  // 40 frames in the log
    // Makes sure there is a log worth folding back. With 4096-byte pages a frame takes 4120 bytes,
    // so 40 of them come to 164,800.
    ASSERT_GT(fs::file_size(Profile().string() + "-wal"), 100'000u);
    disk_.Fill();
    EXPECT_NO_THROW(store->SetInt("TotalCash", 900));
    SettingsStore::Batch result;
    result.SetInt("TotalCash", 1400).SetInt("LevelNo0Chapter0Stars", 3);
    EXPECT_NO_THROW(store->Commit(result));
    // Reading through a new store shows that the writes reached the disk and not just the open
    // store.
    store.reset();
    auto reopened = SqliteSettingsStore::Open(Profile());
    EXPECT_EQ(reopened->GetInt("TotalCash"), 1400);
    EXPECT_EQ(reopened->GetInt("LevelNo0Chapter0Stars"), 3);
}

TEST_F(FullDiskTest, TheLogIsEmptyAfterEachBatch) {
    auto store = SqliteSettingsStore::Open(Profile());
    for (int level = 0; level < 5; ++level) {
        // A single set leaves its frame in the log, so the zero size below is the work of Commit.
        store->SetInt("Revieve", 0);
        SettingsStore::Batch result;
        result.SetInt("TotalCash", 100 * level).SetInt("LevelsUnlocked0", level + 2);
        store->Commit(result);
        EXPECT_EQ(fs::file_size(Profile().string() + "-wal"), 0u) << "level " << level;
    }
}

// With no room for the log's index beside it the profile is still read, so the game can
// play on it; writes fail for want of space until there is room, then land.
TEST_F(FullDiskTest, AProfileOnAFullDiskOpensToBeRead) {
    SqliteSettingsStore::Open(Profile())->SetInt("TotalCash", 500);
    // Without this, an index left over from the first store could spare the next Open the space it
    // is meant to lack.
    ASSERT_FALSE(fs::exists(Profile().string() + "-shm")) << "a closed profile leaves no index";
    disk_.Fill();
    auto store = SqliteSettingsStore::Open(Profile());
    // Open succeeds here and keeps its reason in openProblem(), so a caller can tell that writes
    // may fail although no exception was thrown.
    EXPECT_NE(store->openProblem().find("the disk is full"), std::string::npos) << store->openProblem();
    EXPECT_EQ(store->GetInt("TotalCash"), 500);
    try {
        store->SetInt("TotalCash", 600);
        ADD_FAILURE() << "a write landed on a full disk";
    } catch (const SettingsStoreError& error) {
        // diskFull() sets a lack of space apart from other failures, so callers need not search
        // the message.
        EXPECT_TRUE(error.diskFull()) << error.what();
    }
    EXPECT_EQ(store->GetInt("TotalCash"), 500);
    disk_.MakeRoom(1 << 20);
    // The same store is used without reopening: it has to recover by itself once there is room.
    store->SetInt("TotalCash", 700);
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(Profile())->GetInt("TotalCash"), 700);
}

// Unlike an existing profile, a new one has nothing to read yet and cannot be created without
// space, so Open throws.
TEST_F(FullDiskTest, ANewProfileOnAFullDiskIsRefusedAsFull) {
    disk_.Fill();
    try {
        SqliteSettingsStore::Open(Profile());
        ADD_FAILURE() << "a new profile opened on a full disk";
    } catch (const SettingsStoreError& error) {
        EXPECT_TRUE(error.diskFull()) << error.what();
    }
}

TEST_F(SqliteStoreFileTest, ABatchIsSavedWholeOrNotAtAll) {
    auto store = SqliteSettingsStore::Open(Profile());
    store->SetInt("TotalCash", 100);
    store->SetInt("Locked", 0);
    // Only updates of Locked are refused, and the key already exists, so the batch fails at its
    // third write, after two have gone through.
    RunSql(Profile(),
           "CREATE TRIGGER no_update BEFORE UPDATE ON settings WHEN NEW.key = 'Locked'"
           " BEGIN SELECT RAISE(ABORT, 'locked by test'); END;");

    // The cash write goes first and succeeds on its own; the refused flag takes it back.
    SettingsStore::Batch refused;
    refused.SetInt("TotalCash", 600).SetString("Note", "paid").SetInt("Locked", 1);
    EXPECT_THROW(store->Commit(refused), SettingsStoreError);
    EXPECT_EQ(store->GetInt("TotalCash"), 100);
    EXPECT_FALSE(store->HasKey("Note"));
    // Asks again through another connection, which sees only what was committed.
    EXPECT_EQ(QueryInt(Profile(), "SELECT int_value FROM settings WHERE key = 'TotalCash'"), 100);
    EXPECT_EQ(QueryInt(Profile(), "SELECT count(*) FROM settings WHERE key = 'Note'"), 0);

    SettingsStore::Batch accepted;
    // TotalCash is in this batch twice, 600 and then 700. The order of the writes decides, so 700
    // is what stays.
    accepted.SetInt("TotalCash", 600).SetString("Note", "paid").SetInt("TotalCash", 700);
    store->Commit(accepted);
    EXPECT_EQ(store->GetInt("TotalCash"), 700) << "a later write of a key wins";
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(Profile())->GetString("Note"), "paid");
}

// --- Where the profile lives -------------------------------------------------------------

class ProfilePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of these names fixes the places in saved_ that TearDown reads by number;
        // change both together.
        for (const char* name : {"XDG_DATA_HOME", "HOME", "XDG_CACHE_HOME"}) {
            const char* value = getenv(name);
            // The value is copied because a later setenv can invalidate the pointer. An unset
            // variable is kept as nullopt, apart from one set to an empty string.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        Set("XDG_DATA_HOME", saved_[0]);
        Set("HOME", saved_[1]);
        Set("XDG_CACHE_HOME", saved_[2]);
    }
    // With nullopt the variable is removed; an empty string leaves it set but empty. The path
    // tests treat these as two cases.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(ProfilePathTest, FollowsXdgDataHomeOrFallsBackToHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        const char* expectedDir;
    };
    // Only an absolute XDG_DATA_HOME is followed. Unset, empty and relative values all lead to the
    // folder under HOME, so the profile's place does not depend on where the game was started.
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/sectorclear"},
        {std::nullopt, "/home/player/.local/share/sectorclear"},
        {"", "/home/player/.local/share/sectorclear"},
        {"relative/data", "/home/player/.local/share/sectorclear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("<unset>"));
        // Set again for each case, since the environment would otherwise carry over from the one
        // before.
        Set("XDG_DATA_HOME", c.xdgDataHome);
        Set("HOME", "/home/player");
        EXPECT_EQ(engine::DefaultDataDir(), fs::path(c.expectedDir));
        EXPECT_EQ(engine::DefaultProfilePath(), fs::path(c.expectedDir) / "profile.db");
    }
}

TEST_F(ProfilePathTest, CacheFollowsXdgCacheHomeOrFallsBackToHome) {
    // The same four cases as for the data folder, but the fallback is .cache under HOME.
    const std::vector<std::pair<std::optional<std::string>, const char*>> cases = {
        {"/xdg/cache", "/xdg/cache/sectorclear"},
        {std::nullopt, "/home/player/.cache/sectorclear"},
        {"", "/home/player/.cache/sectorclear"},
        {"relative/cache", "/home/player/.cache/sectorclear"},
    };
    for (const auto& [xdgCacheHome, expected] : cases) {
        SCOPED_TRACE(xdgCacheHome.value_or("<unset>"));
        Set("XDG_CACHE_HOME", xdgCacheHome);
        Set("HOME", "/home/player");
        EXPECT_EQ(engine::DefaultCacheDir(), fs::path(expected));
    }
}

}  // namespace
