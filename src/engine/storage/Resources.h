#pragma once
// Text resources of the game, read from one root folder (normally <repo>/assets/resources).
//
// A resource name is relative to the root and may contain sub-folders ("scenes/city"). LoadText looks for
// "<root>/<name>.json", then "<root>/<name>.txt", then "<root>/<name>" exactly, and returns the first regular
// file found. A name never reaches outside the root: absolute names, ".." parts and files that resolve
// (through symbolic links) outside the root are refused with a warning. A missing resource is not an error
// here (the caller decides); it is noted at debug level.
//
// Thread-safe; files are read on the calling thread at each call (no cache).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/TextAsset.h"

namespace engine {

class Resources {
public:
    // Sets the root folder. An empty path goes back to the default lookup (see DefaultRoot).
    static void SetRoot(const std::filesystem::path& dir);
    // The root in use: the one set, else DefaultRoot() (looked up once and remembered).
    static std::filesystem::path Root();
    // $RUZO_ASSETS_DIR/resources (or $RUZO_ASSETS_DIR itself when it has no resources folder), else the first
    // "assets/resources" folder found in the current directory or one of its parents; empty when none exists.
    static std::filesystem::path DefaultRoot();

    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<TextAsset> Load(std::string_view name);
};

}  // namespace engine
