/*
 * Holds the parts of the record mapper that need no templates: wording and logging of warnings,
 * float conversion, and the way from text to value and back. The reading templates build Path
 * chains and call the Warn functions when a value does not fit; Parse adds logging to JsonText,
 * and Dump turns exceptions into a logged error.
 */
#include "engine/storage/JsonUtility.h"

#include <charconv>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/storage/JsonText.h"

namespace engine {
namespace json_detail {

std::string Path::ToString() const {
    if (parent == nullptr) return std::string(key);
    // Recurses to the root first, so the text grows from the outside in: key "tiers" with a child
    // of empty key and index 2 gives "tiers[2]".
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
    // Infinity and NaN have no decimal form to round-trip, so they pass through unchanged.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double wide = static_cast<double>(value);
    if (written.ec != std::errc()) return wide;
    // Reading the shortest float text as a double drops the digits that plain widening would add.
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
    // On success *error is not touched, so callers should go by the return value.
    if (JsonText::Parse(text, out, message)) return true;
    json_detail::LogMalformed(context, message);
    // Moved only after logging, which still needs the text.
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::string JsonUtility::Dump(const nlohmann::json& value, bool pretty) {
    try {
        // An indent of -1 writes a single line; `false` leaves non-ASCII characters as UTF-8
        // instead of escaping them.
        return value.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        json_detail::LogMalformed("Dump", e.what());
        // Still valid JSON, so a reader of the result can parse it.
        return "null";
    }
}

}  // namespace engine
