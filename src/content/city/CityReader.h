#pragma once
// CityReader: walks one city data file, remembering the first error and every warning, each naming the file
// and the key or item at fault ("traffic.json: checkpoints[3] \"H00_F_out\".next[1]: no checkpoint
// \"X\""). Private to content/city. Never throws.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "content/city/CityData.h"

namespace content {

class CityReader {
public:
    using J = nlohmann::ordered_json;

    explicit CityReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::vector<std::string>& warnings() { return warnings_; }

    // Records the first error (later ones are dropped) and returns false.
    bool Fail(const std::string& path, const std::string& message);
    void Warn(const std::string& path, const std::string& message);

    static std::string Join(const std::string& path, const std::string& key);
    // The path of item `i` of `list`, with its id when it has one: checkpoints[3] "H00_F_out".
    static std::string Item(const std::string& list, std::size_t i, const J& item);

    // The top of a file: an object whose "schemaVersion" is `version`.
    bool Top(const J& root, int version);
    // Unknown keys of `o` are warned about (a misspelt key would otherwise be silently ignored).
    void Keys(const J& o, const std::string& path, std::initializer_list<const char*> known);

    // Typed members. `required` members that are missing fail; optional ones keep `out`.
    bool Object(const J& o, const std::string& path, const char* key, const J*& out, bool required);
    bool Array(const J& o, const std::string& path, const char* key, const J*& out, bool required);
    bool String(const J& o, const std::string& path, const char* key, std::string& out, bool required);
    bool Id(const J& o, const std::string& path, std::string& out);
    bool Bool(const J& o, const std::string& path, const char* key, bool& out, bool required);
    bool Number(const J& o, const std::string& path, const char* key, float& out, bool required, float min,
                float max);
    bool Int(const J& o, const std::string& path, const char* key, int& out, bool required, int min, int max);
    // [x, y, z]
    bool Vec3(const J& o, const std::string& path, const char* key, engine::Vector3& out, bool required);
    // [x, z]
    bool XZ(const J& o, const std::string& path, const char* key, float& x, float& z, bool required);
    // {"min": [x, z], "max": [x, z]} with min below max
    bool Rect(const J& o, const std::string& path, CityRect& out);
    bool Rect(const J& o, const std::string& path, const char* key, CityRect& out, bool required);
    // [r, g, b] or [r, g, b, a], each 0..1
    bool Colour(const J& o, const std::string& path, const char* key, engine::Color& out, bool required);
    bool Strings(const J& o, const std::string& path, const char* key, std::vector<std::string>& out,
                 bool required);

private:
    const J* Find(const J& o, const char* key, const std::string& path, bool required);

    std::string file_;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace content
