#pragma once
// The preference store: typed int, float and string values by key, kept for the player across runs.
//
// Contract:
//  - Values are typed. Reading a key with the wrong getter (GetInt of a string) returns the caller's default;
//    the key keeps its value. Setting a key with another type replaces the value and its type.
//  - Set/Delete change memory only. Save writes every change since the last Save in one SQLite transaction,
//    so after a crash the store holds exactly the last completed Save: nothing of a half-written one, and
//    never a damaged file. Unsaved changes are lost by a crash, by design.
//  - Where the values live: a file store (OpenFile / OpenDataDir) or memory (UseMemory, and the start-up
//  state
//    before any store is opened). Switching stores saves the current one first. When the file cannot be used
//    the store falls back to memory with an error in the engine log, so the game always starts.
//  - Numbers are stored in binary (SQLite INTEGER / REAL), never as text, so no process locale affects them.
//  - Every function is thread-safe (one mutex); the game calls them from the main thread.

#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kStoreFileName = "prefs.db";

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, std::string value);
    static std::string GetString(const std::string& key, std::string defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes pending changes (no-op without any). Returns false, logs an error and keeps the changes pending
    // (so a later Save retries them) when the file cannot be written. A memory store always succeeds.
    static bool Save();

    // Saves and closes the current store, then opens the file at `path` (folders created). Returns false when
    // the file could not be used and values are kept in memory instead (error logged). A damaged file is
    // moved aside to "<path>.corrupt-<n>" and a fresh store started; that counts as opened.
    static bool OpenFile(const std::filesystem::path& path);
    // OpenFile(dataDir / "prefs.db").
    static bool OpenDataDir(const std::filesystem::path& dataDir);
    // Saves and closes the current store and starts an empty one in memory.
    static void UseMemory();
    // Saves and closes the current store; afterwards an empty memory store serves calls.
    static void Close();

    // The file behind the store, or empty when values are in memory.
    static std::filesystem::path StorePath();

    // $XDG_DATA_HOME/ruzo when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/ruzo.
    static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
