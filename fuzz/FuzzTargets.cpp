#include "FuzzTargets.h"

#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/city/CityData.h"
#include "content/city/CityLoader.h"
#include "engine/core/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "frontend/PlayerSave.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSettings.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/YieldraSettings.h"

namespace fuzz_targets {
namespace {

void Scenario(std::string_view bytes) {
    platform::Scenario scenario;
    std::string error;
    platform::ParseScenario(bytes, scenario, error);
}

void ServiceSettings(std::string_view bytes) {
    platform::ServiceSettings settings;
    std::string error;
    platform::ParseServiceSettings(std::string(bytes), settings, error);
}

// The placement document as it arrives from remote configuration: parsed, put in force, looked up for every
// placement and fixed entry, and its SDK-wide settings applied (to no SDK objects: they are skipped).
void Placement(std::string_view bytes) {
    PlaceholderReader reader;
    reader.setRemoteJson(bytes);
    for (int i = -1; i <= 13; ++i) reader.getPlceHolderObj(static_cast<Placeholders>(i));
    for (const char* name : {"BannerAds", "Mrect", "DoubleBanners", "OpenAds", "RVInters", "Configs", "x"})
        reader.getPlceHolderObj(name);
    if (auto root = reader.currentRoot()) SdkSettings::Apply(*root, SdkSettings::Source::Remote);
}

// One record with every kind of member JsonUtility maps.
enum class Kind { A = 0, B = 1, C = 7 };
struct Inner {
    int n = 0;
    std::string s;
    std::vector<float> f;
};
RUZO_JSON_FIELDS(Inner, n, s, f)
struct Everything {
    bool b = false;
    int i = 0;
    unsigned u = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    Kind kind = Kind::A;
    std::optional<int> maybe;
    std::vector<int> list;
    std::vector<std::string> names;
    std::vector<Inner> inners;
    Inner inner;
};
RUZO_JSON_FIELDS(Everything, b, i, u, big, small, f, d, s, kind, maybe, list, names, inners, inner)

void JsonUtilityRecords(std::string_view bytes) {
    nlohmann::json value;
    engine::JsonUtility::Parse(bytes, value);
    Everything record;
    if (engine::JsonUtility::FromJsonOverwrite(bytes, record)) {
        bool again = false;
        engine::JsonUtility::FromJson<Everything>(engine::JsonUtility::ToJson(record), &again);
        if (!again) __builtin_trap();  // what was written must read back
    }
    YieldraSettings settings;
    YieldraSettings::Parse(bytes, settings);
    MetroSandbox::CharacterRoster::FromJson(bytes);
}

void Autopilot(std::string_view bytes) {
    MetroSandbox::PlayerAutopilot pilot;
    pilot.LoadScript(bytes);
}

// The stored preference values: a store file as found on disk (input that starts like an SQLite file is the
// file itself), or a store of ours whose rows are made from the input, then read by the store and by the
// game's readers of stored values.
//
// Row format, repeated: type (1 byte, as stored), storage (1 byte: low 3 bits 0 integer, 1 real, 2 text,
// 3 blob, 4 null; bit 7 the key as a blob), key length (1 byte), key, value length (1 byte), value.
void InsertRows(sqlite3* db, std::string_view bytes) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    std::size_t at = 0;
    auto take = [&](std::size_t n) {
        std::string_view part = bytes.substr(std::min(at, bytes.size()), n);
        at += n;
        return part;
    };
    while (at + 3 <= bytes.size()) {
        const auto type = static_cast<std::int8_t>(take(1)[0]);
        const auto storage = static_cast<unsigned char>(take(1)[0]);
        const std::string_view key = take(static_cast<unsigned char>(take(1)[0]));
        const std::string_view value = at < bytes.size() ? take(static_cast<unsigned char>(take(1)[0])) : "";
        if (storage & 0x80) {
            sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(insert, 2, type);
        std::uint64_t raw = 0;
        std::memcpy(&raw, value.data(), std::min(value.size(), sizeof raw));
        switch (storage & 7) {
            case 0:
                sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(raw));
                break;
            case 1: {
                double real = 0.0;
                std::memcpy(&real, &raw, sizeof real);
                sqlite3_bind_double(insert, 3, real);
                break;
            }
            case 2:
                sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, 3);
                break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
}

void PrefsStore(std::string_view bytes) {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        return base / ("ruzo-fuzz-prefs-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / engine::PlayerPrefs::kStoreFileName;
    constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);
    if (bytes.substr(0, kSqliteHeader.size()) == kSqliteHeader) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
        engine::PlayerPrefs::OpenFile(file);  // a fresh store of ours
        engine::PlayerPrefs::Close();
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) InsertRows(db, bytes);
        sqlite3_close(db);
    }
    engine::PlayerPrefs::OpenFile(file);
    // The game's readers of stored values.
    const PlayerSave save = PlayerSave::Load(4);
    engine::Vector3 where;
    if (save.LastLocation) MetroSandbox::HeroController::ParseLocation(*save.LastLocation, where);
    engine::DateTime first;
    engine::DateTime::ParseIso8601(engine::PlayerPrefs::GetString("FirstSessionDate"), first);
    for (const char* key : {"GameCash", "SDKsessionNumber", "MusicVolume", "Name", ""}) {
        engine::PlayerPrefs::GetInt(key);
        engine::PlayerPrefs::GetFloat(key);
        engine::PlayerPrefs::GetString(key);
    }
    // And the store written back over what it loaded.
    save.Save();
    engine::PlayerPrefs::SetString("Name", std::string(bytes.substr(0, 64)));
    engine::PlayerPrefs::DeleteKey("GameCash");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::UseMemory();
    std::filesystem::remove_all(dir, ec);
}

// The project's root, set by Prepare (the city target reads the shipped city beside the fuzzed file).
std::filesystem::path& ProjectRoot() {
    static std::filesystem::path root;
    return root;
}

// The city data: the input takes the place of one file of the shipped city and the whole city is read and
// checked, so that cross-references between files (a spawner naming a lane, a key naming a garage) are
// exercised too. The file replaced is the first whose own top-level key the input names (so the seeds, the
// shipped files, and their mutations land in their own place), else one chosen by the input's length.
void City(std::string_view bytes) {
    static const std::map<std::string, std::string> shipped = [] {
        std::map<std::string, std::string> texts;
        for (const std::string& name : content::CityLoader::FileNames()) {
            std::ifstream in(ProjectRoot() / "assets" / "city" / name, std::ios::binary);
            texts[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }();
    static const std::vector<std::pair<std::string, std::string>> ownKeys = [] {
        // A file's own key: the first top-level key after "schemaVersion" in the shipped file.
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& [name, text] : shipped) {
            const nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
            if (!root.is_object()) continue;
            for (const auto& item : root.items())
                if (item.key() != "schemaVersion") {
                    keys.emplace_back(name, "\"" + item.key() + "\"");
                    break;
                }
        }
        return keys;
    }();
    if (shipped.empty()) return;
    std::string slot;
    for (const auto& [name, key] : ownKeys)
        if (bytes.find(key) != std::string_view::npos) {
            slot = name;
            break;
        }
    if (slot.empty())
        slot = std::next(shipped.begin(), static_cast<long>(bytes.size() % shipped.size()))->first;
    std::map<std::string, std::string> texts = shipped;
    texts[slot] = std::string(bytes);
    content::CityData city;
    std::string error;
    content::CityLoader::LoadTexts(texts, city, error);
}

// One line per reader of outside text.
const FuzzTarget kTargets[] = {
    {"scenario", &Scenario, "assets/scenarios", true},
    {"placement", &Placement, "assets/resources/AdsConfig.json", true},
    {"json_utility", &JsonUtilityRecords, "assets/resources", true},
    {"autopilot", &Autopilot, "assets/autoplay", true},
    {"service_settings", &ServiceSettings, "assets/settings", true},
    {"prefs_store", &PrefsStore, "fuzz/seeds/prefs_store", false},
    {"city", &City, "assets/city", false},
};

}  // namespace

std::span<const FuzzTarget> Targets() {
    return kTargets;
}

const FuzzTarget* Find(std::string_view name) {
    for (const FuzzTarget& target : kTargets)
        if (name == target.name) return &target;
    return nullptr;
}

void Prepare(const char* projectRoot) {
    engine::Debug::ClearSinks();
    engine::Debug::SetLevel(engine::LogLevel::Off);
    ProjectRoot() = projectRoot;
    engine::Resources::SetRoot(std::filesystem::path(projectRoot) / "assets" / "resources");
}

}  // namespace fuzz_targets
