/*
 * Exercises PlayerPrefs, a process-wide key-value store that answers reads from memory and writes
 * its changes to an SQLite file on Save or Close. The tests cover typed reads, deletes, loss of
 * unsaved changes, a failed Save, recovery from damaged files, bad rows, use from several threads
 * and the default data folder. Since the store is shared static state, the fixture switches it to
 * memory before and after a test, and Reopen closes and reloads the file to show what really
 * reached the disk. Some tests open the same file through SQLite directly to lock it, damage it or
 * plant rows.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "StorageTestSupport.h"

namespace {

using engine::PlayerPrefs;
using storage_test::LogCapture;
using storage_test::TempDir;

class PlayerPrefsFixture : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::UseMemory(); }
    // Runs before dir_ is destroyed, so the store has let go of the test's file by the time its
    // folder object ends.
    void TearDown() override { PlayerPrefs::UseMemory(); }

    // The data folder is not created here. OpenFile makes it, and a test that writes the file by
    // other means has to create it first.
    std::filesystem::path StoreFile() const { return dir_ / "data/prefs.db"; }
    // Saves, closes and opens the file again, as the next run of the game would.
    void Reopen() {
        PlayerPrefs::Close();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    }

    TempDir dir_;
};

// Same bits, so that NaN, -0 and denormals count as kept.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using Stored = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so one get_if returns a pointer and one setter runs.
void Store(const std::string& key, const Stored& value) {
    if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

// Every getter on a key: the one of the stored type returns the value, the others the caller's default.
void ExpectTypedReads(const std::string& key, const Stored& value) {
    // None of these defaults occurs among the values stored by the callers, so a returned default
    // cannot be mistaken for a stored value.
    constexpr int kIntDefault = -7;
    constexpr float kFloatDefault = -7.5f;
    const std::string kStringDefault = "default";
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    auto* i = std::get_if<int>(&value);
    auto* f = std::get_if<float>(&value);
    auto* s = std::get_if<std::string>(&value);
    EXPECT_EQ(PlayerPrefs::GetInt(key, kIntDefault), i ? *i : kIntDefault);
    EXPECT_TRUE(SameFloat(PlayerPrefs::GetFloat(key, kFloatDefault), f ? *f : kFloatDefault))
        << PlayerPrefs::GetFloat(key, kFloatDefault);
    EXPECT_EQ(PlayerPrefs::GetString(key, kStringDefault), s ? *s : kStringDefault);
}

const std::vector<Stored>& ValueTable() {
    // The type of the literal picks the alternative: 0 is stored as an int and 0.0f as a float.
    // "nul\0inside" passes its length of 10 because the text would otherwise end at the NUL. The
    // last string is 1 MiB long.
    static const std::vector<Stored> table = {
        0,
        42,
        std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max(),
        0.0f,
        -0.0f,
        1.5f,
        0.1f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("Player One"),
        std::string("caf\xc3\xa9 \xe2\x82\xac 1,5"),
        std::string("nul\0inside", 10),
        std::string("\xff\xfe not UTF-8"),
        std::string(1 << 20, 'x'),
    };
    return table;
}

enum class Backend { Memory, ReopenedFile };

// PlayerPrefsFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class PlayerPrefsTypes : public PlayerPrefsFixture, public ::testing::WithParamInterface<Backend> {};

// The same writes and reads run on both backends. With the file, a Save and Reopen come in
// between, so the values must also survive being written and loaded.
TEST_P(PlayerPrefsTypes, EachValueReadsBackOnlyThroughItsOwnType) {
    if (GetParam() == Backend::ReopenedFile) {
        ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    }
    const auto& table = ValueTable();
    for (std::size_t i = 0; i < table.size(); ++i) Store("case" + std::to_string(i), table[i]);
    // A key written with one type and then another holds only the last one.
    PlayerPrefs::SetInt("retyped", 3);
    PlayerPrefs::SetString("retyped", "three");
    PlayerPrefs::SetFloat("retyped-float", 2.0f);
    PlayerPrefs::SetInt("retyped-float", 2);
    if (GetParam() == Backend::ReopenedFile) {
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
    }
    for (std::size_t i = 0; i < table.size(); ++i) ExpectTypedReads("case" + std::to_string(i), table[i]);
    ExpectTypedReads("retyped", std::string("three"));
    // The key held 2.0f before it was set to the int 2. GetFloat must now return the caller's
    // default, neither the old value nor a conversion of the new one.
    ExpectTypedReads("retyped-float", 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("never-set"));
    EXPECT_EQ(PlayerPrefs::GetInt("never-set", 11), 11);
    EXPECT_EQ(PlayerPrefs::GetFloat("never-set", 1.25f), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("never-set", "fallback"), "fallback");
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerPrefsTypes,
                         ::testing::Values(Backend::Memory, Backend::ReopenedFile), [](const auto& p) {
                             return p.param == Backend::Memory ? "Memory" : "ReopenedFile";
                         });

TEST_F(PlayerPrefsFixture, DeletesTakeEffectAtOnceAndPersistWithSave) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    PlayerPrefs::SetInt("GameCash", 500);
    PlayerPrefs::SetString("Name", "Ada");
    PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("Name");
    // Deleting a key that does not exist is no error, and the Save that follows must still
    // succeed.
    PlayerPrefs::DeleteKey("NeverThere");
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
    EXPECT_EQ(PlayerPrefs::GetString("Name", "none"), "none");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash"), 500);

    // A key set again after DeleteAll survives; everything else is gone.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCash"));
    // Set while the DeleteAll is still unsaved, so Save has to clear the old rows without losing
    // this one.
    PlayerPrefs::SetInt("SessionNum", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCash"));
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
    EXPECT_EQ(PlayerPrefs::GetInt("SessionNum"), 1);

    // Delete then set again inside one Save keeps the new value.
    PlayerPrefs::DeleteKey("SessionNum");
    // The delete and the new value are both pending under one key; the later call has to win when
    // they are written.
    PlayerPrefs::SetInt("SessionNum", 2);
    Reopen();  // Close saves
    EXPECT_EQ(PlayerPrefs::GetInt("SessionNum"), 2);
}

TEST_F(PlayerPrefsFixture, ChangesNotSavedBeforeACrashAreLostAndSavedOnesKept) {
    // The parent has not opened the file yet and does so only after the child is gone. An SQLite
    // connection must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::OpenFile(StoreFile());
        PlayerPrefs::SetInt("saved", 1);
        PlayerPrefs::SetString("alsoSaved", "yes");
        PlayerPrefs::Save();
        PlayerPrefs::SetInt("saved", 2);
        PlayerPrefs::SetInt("unsaved", 3);
        PlayerPrefs::DeleteKey("alsoSaved");
        // _exit also skips destructors and exit handlers, and keeps the child from running on into
        // the rest of the test program.
        _exit(0);  // no Save, no Close: as if the process died here
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 0 shows that the child got as far as its _exit, so the checks below are about a
    // run that did save and then change values.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetString("alsoSaved"), "yes");
}

TEST_F(PlayerPrefsFixture, FailedSaveKeepsChangesPendingUntilALaterSaveSucceeds) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    PlayerPrefs::SetInt("before", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Another process holds the write lock (a second copy of the game, say) past the busy timeout.
    sqlite3* other = nullptr;
    // A second connection is enough for this even within one process, since SQLite's locks also
    // keep connections apart.
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock right away; a plain BEGIN would wait for the first write and leave
    // Save free to succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // One new value and one delete are left pending, so both kinds of change have to outlive the
    // failed Save.
    PlayerPrefs::SetInt("pending", 2);
    PlayerPrefs::DeleteKey("before");
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(log.Errors(), 1u);
        EXPECT_TRUE(log.sink().Contains("stay pending"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);  // memory is unaffected

    // Nothing was written in this transaction; ending it only releases the lock so that the next
    // Save can get through.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

// Builds a real store at `path` holding `keys` string keys, closed cleanly (no -wal left).
void MakeStore(const std::filesystem::path& path, int keys) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path));
    // Key i holds 300 copies of one letter, so key4 is all 'e'. With 200 keys the values alone
    // take 60000 bytes, which spreads the store over many pages for the cases that damage it past
    // the first.
    for (int i = 0; i < keys; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    PlayerPrefs::Close();
}

// `damage` is a plain function pointer, so the lambdas in the table cannot capture anything; all
// they get is the path.
struct CorruptCase {
    const char* name;
    // Damages (or replaces) the file at the path.
    void (*damage)(const std::filesystem::path&);
};

// No store exists at the path when a case runs. Those that need a real one build it with
// MakeStore, which leaves PlayerPrefs closed so that the bytes can be changed.
const CorruptCase kCorruptCases[] = {
    {"TextFile",
     [](const std::filesystem::path& p) { storage_test::WriteFile(p, "GameCash=500\nName=Ada\n"); }},
    {"ZeroedHeader",
     [](const std::filesystem::path& p) {
         MakeStore(p, 50);
         std::string bytes = storage_test::ReadFile(p);
         // An SQLite file starts with a 100-byte header that identifies it; the pages after it
         // stay as they were.
         std::memset(bytes.data(), 0, 100);
         storage_test::WriteFile(p, bytes);
     }},
    {"Truncated",
     [](const std::filesystem::path& p) {
         MakeStore(p, 200);
         // Keeps 5096 bytes: with SQLite's default page size of 4096, that is the first page and
         // part of the second, while the header still describes a longer file.
         std::filesystem::resize_file(p, 4096 + 1000);
     }},
    {"GarbledPages",
     [](const std::filesystem::path& p) {
         MakeStore(p, 200);
         std::string bytes = storage_test::ReadFile(p);
         // Starts after the first 4096 bytes, so the header stays valid and the damage lies only
         // in later pages. Every seventh byte is overwritten: offset 4096 gets 0 and offset 4103
         // gets 217.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         storage_test::WriteFile(p, bytes);
     }},
    {"OtherProgramsDatabase",
     [](const std::filesystem::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A healthy database, but with a table that is not ours. It has to be kept aside like a
         // damaged one, not written into.
         sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class PlayerPrefsCorruptStore : public PlayerPrefsFixture,
                                public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptStore, IsMovedAsideAndAFreshStoreStarts) {
    // Cases such as TextFile write the file directly, without OpenFile to create the folder.
    std::filesystem::create_directories(StoreFile().parent_path());
    GetParam().damage(StoreFile());
    // An earlier recovery already took the first name.
    storage_test::WriteFile(StoreFile().string() + ".corrupt-1", "older");
    // Taken before OpenFile touches the file, for the byte-for-byte comparison below.
    const std::string damaged = storage_test::ReadFile(StoreFile());

    {
        LogCapture log;
        // Recovery counts as success: the caller gets a working, empty store, and the loss shows
        // only in the log and in the file set aside.
        EXPECT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
        EXPECT_GE(log.Errors(), 1u);
        EXPECT_TRUE(log.sink().Contains("corrupt-2"));
    }
    const std::filesystem::path aside = StoreFile().string() + ".corrupt-2";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_TRUE(storage_test::ReadFile(aside) == damaged) << "the damaged file was not kept byte for byte";
    // The number goes up to the first free name, so the file from the earlier recovery is not
    // overwritten.
    EXPECT_EQ(storage_test::ReadFile(StoreFile().string() + ".corrupt-1"), "older");

    EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
    PlayerPrefs::SetInt("GameCash", 10);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash"), 10);
}

INSTANTIATE_TEST_SUITE_P(Damage, PlayerPrefsCorruptStore, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The write-ahead log of another database beside a good store: SQLite applies it when it opens the file,
// so the store looks foreign. It is moved aside as it was found, journal and all; nothing writes the log
// into the file first.
TEST_F(PlayerPrefsFixture, AForeignJournalIsMovedAsideWithTheStoreUntouched) {
    MakeStore(StoreFile(), 5);
    const std::filesystem::path other = dir_ / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // With wal_autocheckpoint at 0 SQLite does not move frames into the database by itself, so the
    // table and its row stay in the log that is copied next.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('not yours');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the other database is open, so its log still holds the frames.
    std::filesystem::copy_file(other.string() + "-wal", StoreFile().string() + "-wal");
    std::filesystem::copy_file(other.string() + "-shm", StoreFile().string() + "-shm");
    // Closing the last connection writes the log into its own database and deletes it, so the
    // copies have to be made first.
    sqlite3_close(db);
    const std::string store = storage_test::ReadFile(StoreFile());
    const std::string wal = storage_test::ReadFile(StoreFile().string() + "-wal");

    {
        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
        EXPECT_TRUE(log.sink().Contains("corrupt-1")) << "the foreign log was not noticed";
    }
    const std::string aside = StoreFile().string() + ".corrupt-1";
    EXPECT_TRUE(storage_test::ReadFile(aside) == store) << "the store was changed before it was moved aside";
    EXPECT_TRUE(storage_test::ReadFile(aside + "-wal") == wal);
    // The -shm index is rebuilt from the log by whoever reads it; it goes along with the log.
    EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
    // One OpenFile must cause one move. A second file would mean that the fresh store had been
    // taken for a foreign one too.
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".corrupt-2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("key0"));

    // What was moved aside is still the user's store once the foreign log is taken away.
    PlayerPrefs::Close();
    std::filesystem::remove(aside + "-wal");
    std::filesystem::remove(aside + "-shm");
    ASSERT_TRUE(PlayerPrefs::OpenFile(aside));
    // MakeStore gave key4 the letter 'a' + 4, so reading 300 times 'e' shows that the original
    // contents came through.
    EXPECT_EQ(PlayerPrefs::GetString("key4"), std::string(300, 'e'));
}

TEST_F(PlayerPrefsFixture, UnreadableStoredValuesReadAsMissingAndTheRestLoads) {
    MakeStore(StoreFile(), 2);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
    // The second column is the stored type, 0 for int and 1 for float. 'twelve' is no number,
    // 9000000000 is above the int maximum of 2147483647, 9 is no known type, and 1e300 is beyond
    // the range of a float.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('textAsInt', 0, 'twelve');"
                           "INSERT INTO prefs VALUES('hugeInt', 0, 9000000000);"
                           "INSERT INTO prefs VALUES('unknownType', 9, 1);"
                           "INSERT INTO prefs VALUES('hugeFloat', 1, 1e300);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    // One warning for each planted row and no error: bad rows are skipped one by one, and the file
    // is not moved aside as a damaged store would be.
    EXPECT_EQ(log.Warnings(), 4u);
    EXPECT_EQ(log.Errors(), 0u);
    for (const char* key : {"textAsInt", "hugeInt", "unknownType", "hugeFloat"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetInt(key, 5), 5) << key;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("key1"));
    // Writing the key again replaces the bad row.
    PlayerPrefs::SetInt("textAsInt", 12);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("textAsInt"), 12);
}

TEST_F(PlayerPrefsFixture, UnusableLocationFallsBackToMemory) {
    storage_test::WriteFile(dir_ / "file", "x");
    LogCapture log;
    // The folder would have to be created under a plain file.
    EXPECT_FALSE(PlayerPrefs::OpenFile(dir_ / "file/prefs.db"));
    EXPECT_EQ(log.Errors(), 1u);
    EXPECT_TRUE(log.sink().Contains("in memory"));
    // An empty path is how a caller can tell that the store has no file behind it.
    EXPECT_TRUE(PlayerPrefs::StorePath().empty());
    PlayerPrefs::SetInt("works", 1);
    // Without a file there is nothing to write, and Save still reports success, so callers need no
    // special case.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("works"), 1);
}

TEST_F(PlayerPrefsFixture, ConcurrentCallersSeeConsistentValues) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are running.
        threads.emplace_back([t] {
            std::string key = "thread" + std::to_string(t);
            for (int i = 1; i <= kRounds; ++i) {
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::SetString("shared", key);
                // No other thread writes this key, so the value just set must be read back even
                // while others set "shared" or save.
                if (PlayerPrefs::GetInt(key) != i) ADD_FAILURE() << key << " lost round " << i;
                // Gives four saves per thread, at rounds 50, 100, 150 and 200, mixed in with the
                // other threads' writes.
                if (i % 50 == 0) PlayerPrefs::Save();
            }
        });
    }
    // The threads have to be finished before Reopen, which closes the store they use.
    for (auto& thread : threads) thread.join();
    Reopen();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(PlayerPrefs::GetInt("thread" + std::to_string(t)), kRounds);
    // Which thread wrote last is left open, so only the start of the value is checked: rfind with
    // position 0 matches at the beginning or not at all.
    EXPECT_EQ(PlayerPrefs::GetString("shared").rfind("thread", 0), 0u);
}

// Restores one environment variable when it goes out of scope.
class ScopedEnv {
public:
    // A null value unsets the variable. The name is kept as a pointer, not copied, so it has to
    // outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, which differs from being set to
        // an empty string, so it is unset again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerPrefsDataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/ruzo"},
        {nullptr, "/home/ada/.local/share/ruzo"},
        {"", "/home/ada/.local/share/ruzo"},
        {"relative/data", "/home/ada/.local/share/ruzo"},  // not absolute: ignored, as XDG says
    };
    ScopedEnv home("HOME", "/home/ada");
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the variable is restored before the next case, while
        // HOME stays replaced for all of them.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PlayerPrefs::DefaultDataDir(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
