#pragma once
// Reading a whole file whose name comes from outside the program (a command-line option, a setting, an asset
// folder): only a regular file is read (a device, a FIFO or a folder could block or never end), and at most
// a bounded number of bytes, so that no name can make the process allocate without limit or hang.
//
// Never throws; thread-safe (no shared state).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class TextFile {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{16} << 20;

    // Reads `path` into `out`. On failure returns false, leaves `out` untouched and says why in `error`,
    // naming the file as `what` (e.g. "the scenario file"):
    //   "cannot read the scenario file 'x.json': No such file or directory"
    //   "the scenario file '/dev/zero' is not a regular file"
    //   "the scenario file 'big.json' is larger than 16 MiB"
    static bool Read(const std::filesystem::path& path, std::string_view what, std::string& out,
                     std::string& error, std::size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace engine
