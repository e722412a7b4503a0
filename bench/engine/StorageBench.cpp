// Preference store benchmark: the cost of one Save of 100 changed keys to a file store, and the same work
// done with bare SQLite (one transaction, one reused prepared statement, the same journal settings) as the
// baseline. Runs in a temporary folder removed afterwards; the preference store is left as an empty memory
// store.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace bench {
namespace {

constexpr int kKeys = 100;
constexpr int kRounds = 60;

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

std::string KeyName(int i) {
    return "bench_key_" + std::to_string(i);
}

// Half the keys hold ints, half short strings, as the game's own keys do; every round changes all of them.
void ChangeKeys(int round) {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 2 == 0) {
            engine::PlayerPrefs::SetInt(KeyName(i), round * 1000 + i);
        } else {
            engine::PlayerPrefs::SetString(KeyName(i),
                                           "value " + std::to_string(round) + "/" + std::to_string(i));
        }
    }
}

// Median seconds of Save of 100 changed keys; negative when the store could not be opened.
double PrefsSaveSeconds(const std::filesystem::path& file) {
    if (!engine::PlayerPrefs::OpenFile(file)) return -1.0;
    ChangeKeys(0);
    engine::PlayerPrefs::Save();  // the first Save creates the rows; later ones replace them
    std::vector<double> samples;
    for (int round = 1; round <= kRounds; ++round) {
        ChangeKeys(round);
        samples.push_back(TimeSeconds([] { engine::PlayerPrefs::Save(); }));
    }
    engine::PlayerPrefs::UseMemory();
    return Median(samples);
}

// The same rows written with bare SQLite; negative on any SQLite failure.
double BareSqliteSeconds(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1.0;
    }
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID";
    sqlite3_stmt* upsert = nullptr;
    bool ok = sqlite3_exec(db, setup, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(
                  db,
                  "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE "
                  "SET type = excluded.type, value = excluded.value",
                  -1, &upsert, nullptr) == SQLITE_OK;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(KeyName(i));
    auto writeRound = [&](int round) {
        // Values are made outside the timed part in the store too (Set happens before Save).
        std::vector<std::string> texts(kKeys);
        for (int i = 1; i < kKeys; i += 2)
            texts[i] = "value " + std::to_string(round) + "/" + std::to_string(i);
        return TimeSeconds([&] {
            ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (int i = 0; ok && i < kKeys; ++i) {
                sqlite3_bind_text(upsert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
                if (i % 2 == 0) {
                    sqlite3_bind_int(upsert, 2, 0);
                    sqlite3_bind_int(upsert, 3, round * 1000 + i);
                } else {
                    sqlite3_bind_int(upsert, 2, 2);
                    sqlite3_bind_text(upsert, 3, texts[i].data(), static_cast<int>(texts[i].size()),
                                      SQLITE_STATIC);
                }
                ok = sqlite3_step(upsert) == SQLITE_DONE;
                sqlite3_reset(upsert);
            }
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        });
    };
    writeRound(0);
    std::vector<double> samples;
    for (int round = 1; ok && round <= kRounds; ++round) samples.push_back(writeRound(round));
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    return ok ? Median(samples) : -1.0;
}

}  // namespace

std::vector<Figure> EngineStorageFigures() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ruzo-bench-storage-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const std::filesystem::path dir = pattern;
    // The store's "opened" lines would interleave with the figures.
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Warning);

    // Alternate the two measurements so that disk and cache conditions weigh on both alike.
    double prefs = 1e300;
    double bare = 1e300;
    for (int pass = 0; pass < 3; ++pass) {
        double p = PrefsSaveSeconds(dir / ("prefs-" + std::to_string(pass) + ".db"));
        double b = BareSqliteSeconds(dir / ("bare-" + std::to_string(pass) + ".db"));
        if (p < 0 || b < 0) {
            prefs = bare = -1.0;
            break;
        }
        prefs = std::min(prefs, p);
        bare = std::min(bare, b);
    }
    engine::Debug::SetLevel(level);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (prefs < 0) return {};

    return {
        Figure{"prefs_save_us", prefs * 1e6, "us", ""},
        Figure{"prefs_save_ratio", bare > 0 ? prefs / bare : 0.0, "x",
               "goal: at most 1.5, against the same rows written with bare SQLite"},
    };
}

}  // namespace bench
