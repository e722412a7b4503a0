#pragma once
// Small helpers shared by the storage tests: a temporary folder and a log capture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log/Debug.h"
#include "engine/log/MemoryLogSink.h"

namespace storage_test {

// A fresh folder under the system temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruzo-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Captures engine log lines for the lifetime of the object. `quiet` also silences the console meanwhile, for
// tests that log hundreds of expected errors.
class LogCapture {
public:
    explicit LogCapture(bool quiet = false) : quiet_(quiet) {
        if (quiet_) engine::Debug::ClearSinks();
        engine::Debug::AddSink(sink_);
    }
    ~LogCapture() {
        engine::Debug::RemoveSink(sink_);
        if (quiet_) engine::Debug::Reset();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    engine::MemoryLogSink& sink() { return *sink_; }
    std::size_t Errors() const { return sink_->CountLevel(engine::LogLevel::Error); }
    std::size_t Warnings() const { return sink_->CountLevel(engine::LogLevel::Warning); }

private:
    bool quiet_;
    std::shared_ptr<engine::MemoryLogSink> sink_ = std::make_shared<engine::MemoryLogSink>();
};

}  // namespace storage_test
