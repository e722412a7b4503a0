#pragma once
// JSON text <-> C++ records described by a field table (engine/storage/JsonFields.h), on nlohmann/json.
//
// Reading rules, the same for every record:
//  - a missing key keeps the member's current value (its default for a fresh record); unknown keys are
//  ignored;
//  - a value of the wrong type keeps the member's value and logs a warning naming the key path
//  ("Inter.Network",
//    "tiers[2]"). A number is accepted for an integer member only when it is integral and fits; a float or
//    double member refuses a number that is not finite or does not fit;
//  - a std::vector member is read whole or not at all: one bad element keeps the previous vector (warned);
//    a record element takes the field rules above, inside the element;
//  - std::optional: null clears it, anything else is read as the contained type;
//  - malformed text, a document nested deeper than kMaxDepth, or a top level that is not an object gives
//  false
//    with a message in *error (also logged as an error) and leaves the record untouched.
// Nothing here throws; every function may be called from any thread (no shared state).

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFields.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace json_detail {

template <class T>
concept Record = requires(const T* p) {
    RuzoJsonFields(p);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Where a value sits in the document, built on the stack while reading and turned into text only for a
// warning.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;  // a member key, or empty for an array element
    std::size_t index = 0;
    std::string ToString() const;
};

void WarnWrongType(const Path& path, std::string_view expected, const nlohmann::json& found);
void WarnRejected(const Path& path, std::string_view why);
std::string_view TypeName(const nlohmann::json& value);
// Shortest decimal text that reads back as `value`, as a double: 0.1f is written "0.1", not 0.10000000149.
double FloatForJson(float value);
void LogMalformed(std::string_view context, const std::string& message);

template <class T>
bool ReadValue(const nlohmann::json& j, T& out, const Path& path);

template <class T>
void ReadObject(const nlohmann::json& object, T& record, const Path* path) {
    std::apply(
        [&](const auto&... entry) {
            (
                [&] {
                    auto it = object.find(entry.key);
                    if (it == object.end()) return;
                    Path child{path, entry.key, 0};
                    ReadValue(*it, record.*(entry.member), child);
                }(),
                ...);
        },
        RuzoJsonFields(static_cast<const T*>(nullptr)));
}

template <class T>
bool ReadInteger(const nlohmann::json& j, T& out, const Path& path) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) return WarnRejected(path, "is out of range"), false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) return WarnRejected(path, "is out of range"), false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (!std::isfinite(v)) return WarnRejected(path, "is not a finite number"), false;
        if (std::trunc(v) != v) return WarnRejected(path, "is not a whole number"), false;
        constexpr double limit = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;  // 2^digits, exact
        constexpr double lowest = std::is_signed_v<T> ? -limit : 0.0;
        if (v < lowest || v >= limit) return WarnRejected(path, "is out of range"), false;
        out = static_cast<T>(v);
        return true;
    }
    WarnWrongType(path, "an integer", j);
    return false;
}

template <class T>
bool ReadValue(const nlohmann::json& j, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return WarnWrongType(path, "a boolean", j), false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw, path)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return WarnWrongType(path, "a number", j), false;
        double v = j.get<double>();
        if (!std::isfinite(v)) return WarnRejected(path, "is not a finite number"), false;
        if (!std::isfinite(static_cast<T>(v))) return WarnRejected(path, "is out of range"), false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return WarnWrongType(path, "a string", j), false;
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = j;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value = out.has_value() ? *out : typename T::value_type{};
        if (!ReadValue(j, value, path)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return WarnWrongType(path, "an array", j), false;
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            Path element{&path, {}, i};
            typename T::value_type item{};
            if (!ReadValue(j[i], item, element)) {
                WarnRejected(path, "was not read: an element is unusable");
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return WarnWrongType(path, "an object", j), false;
        ReadObject(j, out, &path);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "JsonUtility: member type not supported (add a field table?)");
        return false;
    }
}

template <class T>
nlohmann::json WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatForJson(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, nlohmann::json>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value.has_value() ? WriteValue(*value) : nlohmann::json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : value) array.push_back(WriteValue(item));
        return array;
    } else if constexpr (Record<T>) {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... entry) { ((object[entry.key] = WriteValue(value.*(entry.member))), ...); },
            RuzoJsonFields(static_cast<const T*>(nullptr)));
        return object;
    } else {
        static_assert(sizeof(T) == 0, "JsonUtility: member type not supported (add a field table?)");
        return {};
    }
}

}  // namespace json_detail

class JsonUtility {
public:
    // Deepest nesting of arrays and objects accepted in a document.
    static constexpr int kMaxDepth = JsonText::kMaxDepth;

    // Parses a whole document with JsonText (strict JSON, bounded depth, last duplicate key wins). On failure
    // returns false, leaves `out` untouched, puts the reason in *error and logs it as an error, prefixed by
    // `context` (a file or resource name) when given.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string* error = nullptr,
                      std::string_view context = {});

    // Reads `text` onto `record`, keeping what the document does not set. See the rules at the top.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr,
                                  std::string_view context = {}) {
        nlohmann::json document;
        if (!Parse(text, document, error, context)) return false;
        return FromJsonValue(document, record, error, context);
    }

    // A fresh record read from `text`; on failure the default record, with *ok false.
    template <class T>
    static T FromJson(std::string_view text, bool* ok = nullptr, std::string_view context = {}) {
        T record{};
        bool read = FromJsonOverwrite(text, record, nullptr, context);
        if (ok != nullptr) *ok = read;
        return record;  // untouched, so still the default, when reading failed
    }

    // Reads an already parsed value (which must be an object) onto `record`. `context` prefixes the key paths
    // in warnings ("AdsConfig" gives "AdsConfig.Menu.Inter.Network").
    template <class T>
    static bool FromJsonValue(const nlohmann::json& value, T& record, std::string* error = nullptr,
                              std::string_view context = {}) {
        static_assert(json_detail::Record<T>,
                      "JsonUtility: the record needs a field table (RUZO_JSON_FIELDS)");
        if (!value.is_object()) {
            std::string message = std::string("the document is ") +
                                  std::string(json_detail::TypeName(value)) + ", not an object";
            json_detail::LogMalformed(context, message);
            if (error != nullptr) *error = std::move(message);
            return false;
        }
        try {
            // Read into a copy so that even an allocation failure half-way leaves the caller's record whole.
            T copy = record;
            json_detail::Path root{nullptr, context, 0};
            json_detail::ReadObject(value, copy, context.empty() ? nullptr : &root);
            record = std::move(copy);
            return true;
        } catch (const std::exception& e) {
            std::string message = std::string("reading failed: ") + e.what();
            json_detail::LogMalformed(context, message);
            if (error != nullptr) *error = std::move(message);
            return false;
        }
    }

    // The record as a JSON value / text. Enums are written as integers, non-finite floats as null, and text
    // that is not valid UTF-8 has its bad bytes replaced (U+FFFD) rather than failing.
    template <class T>
    static nlohmann::json ToJsonValue(const T& record) {
        static_assert(json_detail::Record<T>,
                      "JsonUtility: the record needs a field table (RUZO_JSON_FIELDS)");
        return json_detail::WriteValue(record);
    }

    template <class T>
    static std::string ToJson(const T& record, bool pretty = false) {
        try {
            return Dump(ToJsonValue(record), pretty);
        } catch (const std::exception& e) {
            json_detail::LogMalformed("ToJson", e.what());
            return "{}";
        }
    }

    // Text of any value, never throwing (bad UTF-8 replaced).
    static std::string Dump(const nlohmann::json& value, bool pretty = false);
};

}  // namespace engine
