#pragma once
// AnalyticsValue: one value of an event parameter as the game hands it to
// FirebaseManager::logEventWithParameter, keeping the kind it was made from so that the event can type the
// parameter: text stays text, 32- and 64-bit signed integers become integers, float and double become
// floating point, a bool becomes the integer 0 or 1. Anything else (a date, an unsigned number, a value of
// a game type, or no value at all) is carried as its text and sent as a string, with a warning that names
// its type.
//
// A plain value type; copy freely.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
struct DateTime;
}

class AnalyticsValue {
public:
    // A value of a kind analytics does not carry: its type name (for the warning) and its text.
    struct Unsupported {
        std::string typeName;
        std::string text;
    };
    using Storage = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, float, bool,
                                 Unsupported>;

    // No value ("null").
    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}
    AnalyticsValue(std::string text) : storage_(std::move(text)) {}
    AnalyticsValue(std::string_view text) : storage_(std::string(text)) {}
    // A null pointer is no value.
    AnalyticsValue(const char* text);
    AnalyticsValue(bool value) : storage_(value) {}
    AnalyticsValue(float value) : storage_(value) {}
    AnalyticsValue(double value) : storage_(value) {}
    // Signed integers up to 32 bits are 32-bit, wider ones 64-bit; unsigned integers are not an analytics
    // kind and travel as text.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) AnalyticsValue(T value)
        : storage_(FromInteger(value)) {}
    // A calendar date and time travels as its ISO 8601 text.
    AnalyticsValue(const engine::DateTime& value);

    static AnalyticsValue Other(std::string typeName, std::string text) {
        AnalyticsValue v;
        v.storage_ = Unsupported{std::move(typeName), std::move(text)};
        return v;
    }

    const Storage& storage() const { return storage_; }

private:
    template <class T>
    static Storage FromInteger(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            return static_cast<std::int32_t>(value);
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<std::int64_t>(value);
        } else {
            return Unsupported{sizeof(T) <= 4 ? "UInt32" : "UInt64", std::to_string(value)};
        }
    }

    Storage storage_;
};

// An event's parameters in the order they are sent.
using EventParameters = std::vector<std::pair<std::string, AnalyticsValue>>;
