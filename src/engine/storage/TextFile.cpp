/*
 * Reads one regular file into a string under a size cap, with a readable message on failure. Read
 * opens the path, checks type and size on the open descriptor, then fills a local string that
 * replaces the caller's only on success.
 */
#include "engine/storage/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// 16777216 gives "16 MiB", 1500000 gives "1500000 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool TextFile::Read(const std::filesystem::path& path, std::string_view what, std::string& out,
                    std::string& error, std::size_t maxBytes) {
    const std::string name = std::string(what) + " '" + path.string() + "'";
    auto cannot = [&](int code) {
        error = "cannot read " + name + ": " + std::strerror(code);
        return false;
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once (it is refused just below).
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) return cannot(errno);
    struct stat info {};
    // Asks about the descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) return cannot(errno);
    if (!S_ISREG(info.st_mode)) {
        error = name + (S_ISDIR(info.st_mode) ? " is a folder, not a file" : " is not a regular file");
        return false;
    }
    auto tooLarge = [&] {
        error = name + " is larger than " + SizeText(maxBytes);
        return false;
    };
    // Checked before the reserve below, which would otherwise allocate whatever size the file
    // claims. A file of exactly maxBytes is accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so it is tried again.
            if (errno == EINTR) continue;
            return cannot(errno);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (text.size() > maxBytes) return tooLarge();
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
