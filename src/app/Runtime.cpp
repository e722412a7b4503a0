#include "app/Runtime.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "app/DataDirLock.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace app {

namespace fs = std::filesystem;

namespace {

DataDirLock& DirLock() {
    static DataDirLock lock;
    return lock;
}

}  // namespace

fs::path FindAssetsDir() {
    if (const char* env = std::getenv("RUZO_ASSETS_DIR"); env != nullptr && *env != '\0')
        return fs::path(env);
    std::error_code ec;
    if (fs::is_directory("assets", ec)) return fs::absolute("assets", ec);
    return fs::path(RUZO_SOURCE_DIR) / "assets";
}

bool StartRuntime(const AppOptions& options, RuntimePaths& paths) {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(options.logLevel, level);
    engine::Debug::SetLevel(level);

    paths.dataDir =
        options.dataDir.empty() ? engine::PlayerPrefs::DefaultDataDir() : fs::path(options.dataDir);
    std::error_code ec;
    fs::create_directories(paths.dataDir, ec);
    if (ec) {
        std::cerr << "ruzo: cannot create the data directory " << paths.dataDir << ": " << ec.message()
                  << "\n";
        return false;
    }
    // One running instance per data directory: a second one would overwrite the first one's preferences.
    std::string lockMessage;
    switch (DirLock().Acquire(paths.dataDir, lockMessage)) {
        case DataDirLock::Result::Locked:
            break;
        case DataDirLock::Result::Busy:
            std::cerr << "ruzo: " << lockMessage << "\n";
            return false;
        case DataDirLock::Result::Unavailable:
            std::cerr << "ruzo: " << lockMessage << "; going on without the lock\n";
            break;
    }
    paths.logFile = options.logFile.empty() ? paths.dataDir / "ruzo.log" : fs::path(options.logFile);
    paths.serviceLogFile =
        options.serviceLogFile.empty() ? paths.dataDir / "services.jsonl" : fs::path(options.serviceLogFile);
    // A log file that cannot be opened is reported and the run goes on with the console only.
    engine::Debug::AddFileSink(paths.logFile.string());

    paths.assetsDir = FindAssetsDir();
    engine::Resources::SetRoot(paths.assetsDir / "resources");
    paths.scenarioFile = options.scenarioFile.empty() ? paths.assetsDir / "scenarios" / "default.json"
                                                      : fs::path(options.scenarioFile);

    engine::Application::dataPath = paths.assetsDir.string();
    engine::Application::persistentDataPath = paths.dataDir.string();
    engine::Random::InitState(static_cast<std::uint32_t>(options.seed ^ (options.seed >> 32)));

    // The store opens whatever state the file is in: a damaged file is moved aside and a fresh store begins.
    engine::PlayerPrefs::OpenDataDir(paths.dataDir);
    engine::Debug::Log("ruzo: data directory " + paths.dataDir.string());
    return true;
}

void StopRuntime() {
    engine::PlayerPrefs::Close();
    engine::Debug::Flush();
    DirLock().Release();
}

}  // namespace app
