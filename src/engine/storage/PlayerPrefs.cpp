/*
 * Keeps preferences in an in-memory map that answers reads, and carries changes to an optional
 * SQLite file in batches. Setters and deletes alter the map and record the touched keys; a save
 * turns that record into one database write. Opening a file, switching to memory and closing go
 * through the same step, which saves and then empties the state before another store takes over.
 * One mutex guards the map, the pending record and the database pointer together, so they change
 * as a unit.
 */
#include "engine/storage/PlayerPrefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/PrefsDatabase.h"

namespace engine {
namespace {

using Value = PrefsDatabase::Value;

struct PrefsState {
    std::mutex mutex;
    PrefsDatabase::ValueMap values;
    // Keys set or deleted since the last Save: present in `values` means write it, absent means delete it.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;  // DeleteAll since the last Save: the table is emptied before the dirty keys
    std::unique_ptr<PrefsDatabase> database;  // null: memory store
};

PrefsState& State() {
    static PrefsState* state = new PrefsState();  // never destroyed: other statics may save during exit
    return *state;
}

// T must be exactly one of the alternatives of Value, since get_if matches by type and does not
// convert: a key set to int 3 and read as float yields the default, not 3.0.
template <class T>
T GetTyped(const std::string& key, T defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    Debug::Write(LogLevel::Debug, "PlayerPrefs: '" + key + "' holds another type; returning the default");
    return defaultValue;
}

// The key is marked dirty even when the new value equals the old one, so setting it again still
// causes a write at the next save.
void SetValue(const std::string& key, Value value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values[key] = std::move(value);
    s.dirty.insert(key);
}

// The caller must hold the mutex, which is not recursive, so locking here again would deadlock.
// With a memory store there is nothing to write, and the pending record is simply dropped as
// saved.
bool SaveLocked(PrefsState& s) {
    if (!s.clearAll && s.dirty.empty()) return true;
    if (s.database) {
        std::vector<std::string_view> removed;
        // Both lists borrow: the keys point into `dirty` and the values into the map. Neither
        // container may change until Write returns, which the held lock ensures.
        std::vector<std::pair<std::string_view, const Value*>> changed;
        changed.reserve(s.dirty.size());
        for (const std::string& key : s.dirty) {
            auto it = s.values.find(key);
            if (it == s.values.end()) {
                // After DeleteAll, SetInt("a", 1) and DeleteKey("a"), "a" is dirty but absent;
                // emptying the table already removes its row, so no separate delete is needed.
                if (!s.clearAll) removed.emplace_back(key);
            } else {
                changed.emplace_back(key, &it->second);
            }
        }
        std::string error;
        if (!s.database->Write(s.clearAll, removed, changed, error)) {
            Debug::LogError("PlayerPrefs: saving to " + s.database->path().string() + " failed (" + error +
                            "); " + std::to_string(s.dirty.size()) + " changes stay pending");
            return false;
        }
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

// Saves the current store and leaves an empty memory store in its place.
void CloseLocked(PrefsState& s) {
    if (!SaveLocked(s)) {
        Debug::LogError("PlayerPrefs: closing the store with " + std::to_string(s.dirty.size()) +
                        " unsaved changes; they are lost");
    }
    // The old connection is closed before OpenFile opens the next one, which may be the same path.
    s.database.reset();
    s.values.clear();
    s.dirty.clear();
    // After a failed save this flag can still be set; carried over, it would empty the next file
    // opened at its first save.
    s.clearAll = false;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    SetValue(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return GetTyped<int>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    SetValue(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetTyped<float>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, std::string value) {
    SetValue(key, std::move(value));
}
std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue) {
    return GetTyped<std::string>(key, std::move(defaultValue));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // A key not in the map has no row awaiting deletion here, so it adds no work. A key set and
    // deleted between saves stays dirty, because the file may hold an older value.
    if (s.values.erase(key) > 0) s.dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    // Earlier changes are superseded by the clearing. Keys set afterwards become dirty again and
    // are written after the table is emptied.
    s.dirty.clear();
    s.clearAll = true;
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

bool PlayerPrefs::OpenFile(const std::filesystem::path& path) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    // Rows load straight into the map without being marked dirty, so a save right after opening
    // writes nothing. Values held in the previous store are not carried over.
    s.database = PrefsDatabase::Open(path, s.values);
    if (!s.database) return false;
    Debug::Log("PlayerPrefs: store " + path.string() + " opened with " + std::to_string(s.values.size()) +
               " keys");
    return true;
}

bool PlayerPrefs::OpenDataDir(const std::filesystem::path& dataDir) {
    return OpenFile(dataDir / kStoreFileName);
}

void PlayerPrefs::UseMemory() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

std::filesystem::path PlayerPrefs::StorePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.database ? s.database->path() : std::filesystem::path();
}

std::filesystem::path PlayerPrefs::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG specification requires.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "ruzo";
    std::filesystem::path home;
    const char* homeEnv = std::getenv("HOME");
    if (homeEnv != nullptr && homeEnv[0] != '\0') {
        home = homeEnv;
    } else {
        // No HOME (a bare service environment): ask the user database, as a shell would.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are
        // checked.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            // pw_dir points into `buffer`; assigning it to the path copies the text before the
            // buffer is freed.
            home = found->pw_dir;
        } else {
            // Last resort: the path becomes relative to the working directory.
            home = ".";
        }
    }
    return home / ".local" / "share" / "ruzo";
}

}  // namespace engine
