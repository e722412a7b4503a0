/*
 * Turns a resource name into the text of a file below one root folder. Load checks the spelling of
 * the name, asks Root for the folder, tries the candidate files in turn, checks where the found
 * file really lies and hands it to TextFile::Read; LoadText keeps just the text of that result.
 * The root sits in one mutex-guarded state shared by all callers. SetRoot may come before or after
 * loads and affects later ones; without it, the first Root call settles on the default.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/storage/TextFile.h"

namespace engine {
namespace {

struct ResourcesState {
    std::mutex mutex;
    std::filesystem::path root;  // set by SetRoot, or the default once looked up
    // True with an empty root means that the default lookup found nothing; it is not repeated
    // until SetRoot gets an empty path.
    bool resolved = false;
};

// The state is never deleted, so code that runs during static destruction can still lock the mutex
// and read the root.
ResourcesState& State() {
    static ResourcesState* state = new ResourcesState();
    return *state;
}

// The error_code overload makes a missing or unreadable path give false instead of an exception.
bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Why `name` may not be used as a resource name, or empty when it may.
std::string_view RefusalReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    // System calls take the path as a C string, so a NUL would end it early and a file other than
    // the one named would be opened.
    if (name.find('\0') != std::string_view::npos) return "the name contains a NUL byte";
    if (name.front() == '/') return "absolute names are not resources";
    std::size_t start = 0;
    // Compares whole parts between slashes, so "a..b" passes. For "a/.." the parts are [0,1) "a"
    // and [2,4) "..", and the second is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "names may not go up with '..'";
        start = end + 1;
    }
    return {};
}

// True when `file` (which exists) resolves to a place inside `root`.
bool InsideRoot(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    // Both paths must be canonical before they are compared, or a symbolic link on either side
    // would make the result meaningless.
    std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) return false;
    std::filesystem::path realFile = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Compares path parts, not characters: with root /a/res, the file /a/res2/x differs at "res2"
    // and is refused. The whole root must match and at least one part must follow it.
    auto [rootEnd, fileIt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    return rootEnd == realRoot.end() && fileIt != realFile.end();
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& dir) {
    ResourcesState& s = State();
    std::lock_guard lock(s.mutex);
    s.root = dir;
    // An empty path leaves this false, so the next Root call runs DefaultRoot again.
    s.resolved = !dir.empty();
    if (!dir.empty() && !IsDirectory(dir)) {
        Debug::LogWarning("Resources: root " + dir.string() + " is not a folder; no resource will be found");
    }
}

// The lookup runs under the lock, so threads that ask at the same time share one lookup and one
// warning. The result is a copy, which a later SetRoot cannot change.
std::filesystem::path Resources::Root() {
    ResourcesState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.resolved) {
        s.root = DefaultRoot();
        s.resolved = true;
        if (s.root.empty()) {
            std::error_code ec;
            Debug::LogWarning("Resources: no assets/resources folder found from " +
                              std::filesystem::current_path(ec).string() + " and RUZO_ASSETS_DIR is not set");
        }
    }
    return s.root;
}

std::filesystem::path Resources::DefaultRoot() {
    // A variable that names no existing folder is passed over, and the search from the current
    // directory goes on.
    if (const char* env = std::getenv("RUZO_ASSETS_DIR"); env != nullptr && env[0] != '\0') {
        std::filesystem::path assets(env);
        if (IsDirectory(assets / "resources")) return assets / "resources";
        if (IsDirectory(assets)) return assets;
    }
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec) return {};
    while (true) {
        if (IsDirectory(dir / "assets" / "resources")) return dir / "assets" / "resources";
        // The parent of "/" is "/" itself, which ends the walk. Starting in /a/b it tests /a/b, /a
        // and then /.
        if (!dir.has_parent_path() || dir.parent_path() == dir) return {};
        dir = dir.parent_path();
    }
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<TextAsset> asset = Load(name);
    if (!asset) return std::nullopt;
    return std::move(asset->text);
}

std::optional<TextAsset> Resources::Load(std::string_view name) {
    if (std::string_view why = RefusalReason(name); !why.empty()) {
        Debug::LogWarning("Resources: refused '" + std::string(name) + "': " + std::string(why));
        return std::nullopt;
    }
    std::filesystem::path root = Root();
    if (root.empty()) return std::nullopt;
    std::filesystem::path base = root / std::filesystem::path(std::string(name));
    // The first regular file decides: if it is refused or cannot be read, the remaining suffixes
    // are not tried. "readme.md" is tried as readme.md.json, readme.md.txt and then readme.md.
    for (const char* suffix : {".json", ".txt", ""}) {
        std::filesystem::path candidate = base;
        // Appends without a separator, where /= would start a new path part.
        candidate += suffix;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // is_regular_file follows links, so a link below the root to a file elsewhere gets this
        // far.
        if (!InsideRoot(root, candidate)) {
            Debug::LogWarning("Resources: refused '" + std::string(name) + "': " + candidate.string() +
                              " leads outside " + root.string());
            return std::nullopt;
        }
        std::string text;
        std::string error;
        if (!TextFile::Read(candidate, "the resource", text, error)) {
            Debug::LogWarning("Resources: " + error);
            return std::nullopt;
        }
        TextAsset asset;
        // With a suffix added, the name stays as requested: "a.b" found as a.b.json keeps the name
        // "a.b".
        asset.name = std::filesystem::path(std::string(name)).filename().string();
        // "readme.md" found as it stands is named "readme", like "city" found as "city.json".
        if (suffix[0] == '\0') asset.name = std::filesystem::path(asset.name).stem().string();
        asset.text = std::move(text);
        return asset;
    }
    Debug::Write(LogLevel::Debug,
                 "Resources: no resource '" + std::string(name) + "' under " + root.string());
    return std::nullopt;
}

}  // namespace engine
