#pragma once
// An exclusive lock on a data directory, so that two running instances never share one preference store or
// log (each would overwrite what the other counted). The lock is an flock on "<dir>/ruzo.lock", a file that
// holds the process id of its holder; the kernel releases it when that process ends, however it ends, so a
// crashed run never leaves the directory locked. The file itself stays.

#include <filesystem>
#include <string>

namespace app {

class DataDirLock {
public:
    static constexpr const char* kFileName = "ruzo.lock";

    enum class Result {
        Locked,      // this process holds the lock until Release or destruction
        Busy,        // another process holds it; the message names it
        Unavailable  // the lock cannot be taken here (read-only folder, no locks on this file system)
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock on `dir` (which must exist) without waiting. On Busy or Unavailable, `message` says
    // why, in a form fit for the user.
    Result Acquire(const std::filesystem::path& dir, std::string& message);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace app
