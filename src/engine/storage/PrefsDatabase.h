#pragma once
// The SQLite file behind PlayerPrefs. Private to engine/storage: game code uses PlayerPrefs.
//
// One table, prefs(key TEXT PRIMARY KEY, type INTEGER, value): type 0 = int (value INTEGER), 1 = float (value
// REAL, NULL for NaN, which SQLite cannot hold), 2 = string (value TEXT, any bytes). Numbers are stored in
// binary, never as text, so the process locale cannot change them.
//
// Not thread-safe on its own: PlayerPrefs serialises every call under its mutex.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
public:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::unordered_map<std::string, Value>;

    // Opens or creates the store at `path` (creating its folders) and loads every readable row into `values`.
    // A file that is corrupt, not a database, or a database of something else is moved aside to
    // "<path>.corrupt-<n>" together with its -wal, -shm and -journal files, before anything is written to
    // any of them (a -wal of another database beside a good store makes it look foreign: both are kept as
    // found), an error is logged and a fresh store is started. Returns
    // null (error logged) only when no store can be had at `path` at all: the caller then keeps values in
    // memory.
    static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& path, ValueMap& values);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One transaction: optionally clear the table, then delete `removed` and insert or replace `changed`.
    // All or nothing; on failure the store keeps its previous content and `error` says why.
    bool Write(bool clearAll, const std::vector<std::string_view>& removed,
               const std::vector<std::pair<std::string_view, const Value*>>& changed, std::string& error);

    const std::filesystem::path& path() const { return path_; }

private:
    enum class OpenOutcome { Ok, Corrupt, Failed };

    explicit PrefsDatabase(std::filesystem::path path) : path_(std::move(path)) {}
    OpenOutcome OpenOnce(ValueMap& values, std::string& error);
    void CloseHandle();
    bool Prepare(const char* sql, sqlite3_stmt** statement, std::string& error);
    // Runs a statement that may return rows; true when it ended with SQLITE_DONE.
    bool Run(sqlite3_stmt* statement, std::string& error);
    std::string Describe(int code) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
};

}  // namespace engine
