#pragma once
// Private helper of the animation library: typed reads from parsed JSON assets that never throw. A missing
// key keeps the default silently; a present key of the wrong type (or a non-finite number) keeps the default
// and adds a warning naming the place, so a bad asset loads with safe values and says what it ignored.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::animation_detail {

class AnimationJson {
public:
    explicit AnimationJson(std::vector<std::string>& warnings) : warnings_(warnings) {}

    void Warn(std::string message) { warnings_.push_back(std::move(message)); }

    float Float(const nlohmann::json& obj, const char* key, float def, std::string_view where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_number()) {
            Warn(std::string(where) + ": '" + key + "' is not a number; using " + std::to_string(def));
            return def;
        }
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
            Warn(std::string(where) + ": '" + key + "' is out of range; using " + std::to_string(def));
            return def;
        }
        return static_cast<float>(v);
    }

    int Int(const nlohmann::json& obj, const char* key, int def, std::string_view where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_number()) {
            Warn(std::string(where) + ": '" + key + "' is not a number; using " + std::to_string(def));
            return def;
        }
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0 || v != std::floor(v)) {
            Warn(std::string(where) + ": '" + key + "' is not a whole number in range; using " +
                 std::to_string(def));
            return def;
        }
        return static_cast<int>(v);
    }

    bool Bool(const nlohmann::json& obj, const char* key, bool def, std::string_view where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_boolean()) {
            Warn(std::string(where) + ": '" + key + "' is not true or false; using " +
                 (def ? "true" : "false"));
            return def;
        }
        return it->get<bool>();
    }

    std::string String(const nlohmann::json& obj, const char* key, const std::string& def,
                       std::string_view where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_string()) {
            Warn(std::string(where) + ": '" + key + "' is not text; using \"" + def + "\"");
            return def;
        }
        return it->get<std::string>();
    }

    // The array under `key`, or nullptr (with a warning when present but not an array).
    const nlohmann::json* Array(const nlohmann::json& obj, const char* key, std::string_view where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            Warn(std::string(where) + ": '" + key + "' is not a list; ignored");
            return nullptr;
        }
        return &*it;
    }

private:
    std::vector<std::string>& warnings_;
};

// Parses text into `out` without throwing; on failure fills `error` with the parser's message.
inline bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

}  // namespace engine::animation_detail
