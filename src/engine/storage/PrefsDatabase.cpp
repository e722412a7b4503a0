#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {
namespace {

// Marks a file as ours ('RUZO'), so a database of another program found at the path is moved aside, not
// reused.
constexpr int kApplicationId = 0x52555A4F;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxRowWarnings = 10;

enum StoredType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Moves `path` and its journal files (-wal, -shm, -journal) to "<path>.corrupt-<n>" (and its companions), n
// the first free number, as they were found: a log that made the store look foreign is kept with it, so that
// nothing is lost of either. (Only the -shm index, which SQLite rebuilds from the log whenever it reads it,
// may have been rewritten by the look.) Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        bool taken = std::filesystem::exists(target, ec);
        for (const char* companion : kCompanions)
            taken = taken || std::filesystem::exists(WithSuffix(target, companion), ec);
        if (taken) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) {
            error = "cannot rename it: " + ec.message();
            return {};
        }
        for (const char* companion : kCompanions) {
            std::filesystem::path from = WithSuffix(path, companion);
            if (std::filesystem::exists(from, ec))
                std::filesystem::rename(from, WithSuffix(target, companion), ec);
        }
        return target;
    }
    error = "no free name to move it to";
    return {};
}

}  // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::filesystem::path& path, ValueMap& values) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            Debug::LogError("PlayerPrefs: cannot create the folder of " + path.string() + ": " +
                            ec.message() + "; preferences are kept in memory only");
            return nullptr;
        }
    }
    std::unique_ptr<PrefsDatabase> store(new PrefsDatabase(path));
    std::string error;
    OpenOutcome outcome = store->OpenOnce(values, error);
    if (outcome == OpenOutcome::Corrupt) {
        store->CloseHandle();
        values.clear();
        std::string moveError;
        std::filesystem::path aside = MoveAside(path, moveError);
        if (aside.empty()) {
            Debug::LogError("PlayerPrefs: the store " + path.string() + " is unusable (" + error +
                            ") and could not be moved aside (" + moveError +
                            "); preferences are kept in memory only");
            return nullptr;
        }
        Debug::LogError("PlayerPrefs: the store " + path.string() + " is unusable (" + error +
                        "); moved it to " + aside.string() + " and started a fresh store");
        outcome = store->OpenOnce(values, error);
    }
    if (outcome != OpenOutcome::Ok) {
        store->CloseHandle();
        values.clear();
        Debug::LogError("PlayerPrefs: cannot open the store " + path.string() + " (" + error +
                        "); preferences are kept in memory only");
        return nullptr;
    }
    return store;
}

PrefsDatabase::~PrefsDatabase() {
    CloseHandle();
}

void PrefsDatabase::CloseHandle() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &clear_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::string PrefsDatabase::Describe(int code) const {
    std::string text = sqlite3_errstr(code);
    if (db_ != nullptr) {
        const char* detail = sqlite3_errmsg(db_);
        if (detail != nullptr && text != detail) {
            text += ": ";
            text += detail;
        }
    }
    return text;
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** statement, std::string& error) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) {
        error = Describe(rc);
        return false;
    }
    return true;
}

bool PrefsDatabase::Run(sqlite3_stmt* statement, std::string& error) {
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
        error = Describe(rc);
        return false;
    }
    return true;
}

PrefsDatabase::OpenOutcome PrefsDatabase::OpenOnce(ValueMap& values, std::string& error) {
    int lastCode = SQLITE_OK;
    // Runs `sql` and hands each row's first column (as text) to `row`; records the failing code.
    auto query = [&](const char* sql, auto&& row) -> bool {
        sqlite3_stmt* statement = nullptr;
        lastCode = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (lastCode != SQLITE_OK) {
            error = Describe(lastCode);
            sqlite3_finalize(statement);
            return false;
        }
        while ((lastCode = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        bool done = lastCode == SQLITE_DONE;
        if (!done) error = Describe(lastCode);
        sqlite3_finalize(statement);
        return done;
    };
    auto failed = [&] { return IsCorruptCode(lastCode) ? OpenOutcome::Corrupt : OpenOutcome::Failed; };
    auto ignoreRows = [](sqlite3_stmt*) {};

    lastCode = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (lastCode != SQLITE_OK) {
        error = Describe(lastCode);
        return failed();
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Look before changing anything: a file that is not ours is moved aside exactly as it was found. SQLite
    // reads a -wal file beside the store on open (whoever wrote it) and would copy it into the file when the
    // connection closes; until the store is known to be ours, closing leaves the log alone.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    if (!query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            if (check.empty() && text != nullptr) check = reinterpret_cast<const char*>(text);
        })) {
        return failed();
    }
    if (check != "ok") {
        error = "integrity check failed: " + check;
        return OpenOutcome::Corrupt;
    }

    int applicationId = 0;
    int objectCount = 0;
    if (!query("PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); }) ||
        !query("SELECT count(*) FROM sqlite_master",
               [&](sqlite3_stmt* s) { objectCount = sqlite3_column_int(s, 0); })) {
        return failed();
    }
    if (objectCount > 0 && applicationId != kApplicationId) {
        error = "it is a database of something else";
        return OpenOutcome::Corrupt;
    }
    // WAL: a Save is one append to the log, and a writer killed half-way leaves frames whose checksums fail,
    // which the next open ignores, so the store always shows the last committed Save. synchronous=FULL syncs
    // the log at every commit, so a Save that returned survives even a power cut or an OS crash; NORMAL would
    // only survive a killed process and could roll back the last Saves after a power cut (never corrupt, but
    // "saved" would not mean kept).
    std::string journalMode;
    if (!query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            if (text != nullptr) journalMode = reinterpret_cast<const char*>(text);
        })) {
        return failed();
    }
    if (journalMode != "wal") {
        Debug::LogWarning("PlayerPrefs: " + path_.string() + " could not use the WAL journal (mode '" +
                          journalMode + "'); saving stays atomic but is slower");
    }
    if (!query("PRAGMA synchronous=FULL", ignoreRows)) return failed();

    if (objectCount == 0) {
        // One transaction, so that a process killed here never leaves a table without our mark (which the
        // next start would take for someone else's database).
        std::string create =
            "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER "
            "NOT "
            "NULL, value) WITHOUT ROWID; PRAGMA application_id=" +
            std::to_string(kApplicationId) + "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
            "; COMMIT";
        char* message = nullptr;
        lastCode = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, &message);
        if (lastCode != SQLITE_OK) {
            error = message != nullptr ? message : Describe(lastCode);
            sqlite3_free(message);
            if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed();
        }
    }

    // A store of ours whose table cannot be read as ours is treated like a damaged file.
    int skipped = 0;
    bool loaded = query("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
        std::string key;
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        }
        sqlite3_int64 type = sqlite3_column_int64(s, 1);
        int storage = sqlite3_column_type(s, 2);
        std::string problem;
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            problem = "its key is not text";
        } else if (type == kIntType && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values[key] = static_cast<int>(v);
            } else {
                problem = "an int out of range";
            }
        } else if (type == kFloatType && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            double v = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                              : sqlite3_column_double(s, 2);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                problem = "a float out of range";
            } else {
                values[key] = static_cast<float>(v);
            }
        } else if (type == kStringType && storage == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(s, 2);
            values[key] = std::string(reinterpret_cast<const char*>(text),
                                      static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        } else {
            problem =
                "type " + std::to_string(type) + " with a value of SQLite type " + std::to_string(storage);
        }
        if (!problem.empty()) {
            if (++skipped <= kMaxRowWarnings) {
                Debug::LogWarning("PlayerPrefs: the stored value of '" + key + "' is unreadable (" + problem +
                                  "); the key reads as missing until it is written again");
            }
        }
    });
    if (!loaded) {
        values.clear();
        if ((lastCode & 0xff) == SQLITE_ERROR) return OpenOutcome::Corrupt;
        return failed();
    }
    if (skipped > kMaxRowWarnings) {
        Debug::LogWarning("PlayerPrefs: " + std::to_string(skipped) + " stored values in " + path_.string() +
                          " were unreadable in all");
    }

    if (!Prepare("BEGIN IMMEDIATE", &begin_, error) || !Prepare("COMMIT", &commit_, error) ||
        !Prepare("ROLLBACK", &rollback_, error) ||
        !Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &upsert_, error) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &remove_, error) ||
        !Prepare("DELETE FROM prefs", &clear_, error)) {
        values.clear();
        return OpenOutcome::Corrupt;
    }
    // Ours: closing may fold the log into the file again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ok;
}

bool PrefsDatabase::Write(bool clearAll, const std::vector<std::string_view>& removed,
                          const std::vector<std::pair<std::string_view, const Value*>>& changed,
                          std::string& error) {
    if (db_ == nullptr) {
        error = "the store is closed";
        return false;
    }
    auto abandon = [&] {
        if (sqlite3_get_autocommit(db_) == 0) {
            std::string ignored;
            Run(rollback_, ignored);
        }
        return false;
    };
    if (!Run(begin_, error)) return abandon();
    if (clearAll && !Run(clear_, error)) return abandon();
    // Binds text without copying (the caller's strings outlive the step); false when SQLite refuses it (too
    // big).
    auto bindText = [&](sqlite3_stmt* statement, int index, std::string_view text) {
        int rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc != SQLITE_OK) error = Describe(rc);
        return rc == SQLITE_OK;
    };
    for (std::string_view key : removed) {
        bool ok = bindText(remove_, 1, key) && Run(remove_, error);
        sqlite3_clear_bindings(remove_);
        if (!ok) return abandon();
    }
    for (const auto& [key, value] : changed) {
        bool ok = bindText(upsert_, 1, key);
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(upsert_, 2, kIntType);
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(upsert_, 2, kFloatType);
            if (std::isnan(*f)) {
                sqlite3_bind_null(upsert_, 3);
            } else {
                sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
            }
        } else {
            sqlite3_bind_int(upsert_, 2, kStringType);
            ok = ok && bindText(upsert_, 3, std::get<std::string>(*value));
        }
        ok = ok && Run(upsert_, error);
        sqlite3_clear_bindings(upsert_);
        if (!ok) {
            error = "'" + std::string(key.substr(0, 64)) + "': " + error;
            return abandon();
        }
    }
    if (!Run(commit_, error)) return abandon();
    return true;
}

}  // namespace engine
