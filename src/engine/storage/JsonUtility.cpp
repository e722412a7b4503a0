#include "engine/storage/JsonUtility.h"

#include <charconv>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {
namespace json_detail {
namespace {

// Refuses, before parsing, text nested deeper than `limit` arrays/objects (counted outside strings: exact for
// well-formed JSON, a sane bound for anything else) and text holding a NUL byte.
// A raw NUL byte is never valid JSON, but a parser reading up to the first NUL would accept "123\0junk".
bool CheckShape(std::string_view text, int limit, std::string& problem) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') {
            problem = "a NUL byte at byte " + std::to_string(i) + " is not JSON; not read";
            return false;
        }
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    problem = "document nested deeper than " + std::to_string(limit) + " levels (at byte " +
                              std::to_string(i) + "); not read";
                    return false;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the bracket is noise in a log line.
std::string CleanMessage(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

}  // namespace

std::string Path::ToString() const {
    if (parent == nullptr) return std::string(key);
    std::string text = parent->ToString();
    if (key.empty()) {
        text += '[';
        text += std::to_string(index);
        text += ']';
    } else {
        if (!text.empty()) text += '.';
        text += key;
    }
    return text;
}

std::string_view TypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "unknown";
}

void WarnWrongType(const Path& path, std::string_view expected, const nlohmann::json& found) {
    Debug::LogWarning("JsonUtility: '" + path.ToString() + "' should be " + std::string(expected) +
                      " but is " + std::string(TypeName(found)) + "; keeping the previous value");
}

void WarnRejected(const Path& path, std::string_view why) {
    Debug::LogWarning("JsonUtility: '" + path.ToString() + "' " + std::string(why) +
                      "; keeping the previous value");
}

double FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double wide = static_cast<double>(value);
    if (written.ec != std::errc()) return wide;
    auto read = std::from_chars(buffer, written.ptr, wide);
    if (read.ec != std::errc()) return static_cast<double>(value);
    return wide;
}

void LogMalformed(std::string_view context, const std::string& message) {
    std::string line = "JsonUtility: ";
    if (!context.empty()) {
        line += context;
        line += ": ";
    }
    line += message;
    Debug::LogError(line);
}

}  // namespace json_detail

bool JsonUtility::Parse(std::string_view text, nlohmann::json& out, std::string* error,
                        std::string_view context) {
    std::string message;
    if (json_detail::CheckShape(text, kMaxDepth, message)) {
        try {
            // Strict: exceptions on, comments refused.
            out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
            return true;
        } catch (const nlohmann::json::exception& e) {
            message = "malformed JSON: " + json_detail::CleanMessage(e.what());
        } catch (const std::exception& e) {
            message = std::string("JSON not read: ") + e.what();
        }
    }
    json_detail::LogMalformed(context, message);
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::string JsonUtility::Dump(const nlohmann::json& value, bool pretty) {
    try {
        return value.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        json_detail::LogMalformed("Dump", e.what());
        return "null";
    }
}

}  // namespace engine
