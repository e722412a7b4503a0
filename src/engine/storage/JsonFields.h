#pragma once
// The field table of a JSON-mapped record: which members JsonUtility reads and writes, under which keys.
// A record's defaults stay where they belong, in its member initialisers; the table only names the fields:
//
//   struct AdUnit { std::string id; int network = 1; bool enabled = true; std::vector<int> tiers; };
//   RUZO_JSON_FIELDS(AdUnit, id, network, enabled, tiers)     // keys are the member names
//
// The macro goes in the namespace of the record (it defines a function found by argument-dependent lookup),
// or inside the class body for a nested record: RUZO_JSON_FIELDS_IN_CLASS(Outer, a, b). When a JSON key is
// not a valid member name, write the table by hand in the record's namespace:
//
//   inline auto RuzoJsonFields(const AdUnit*) {
//       return engine::JsonFieldList(engine::JsonField("ad-id", &AdUnit::id), engine::JsonField("network",
//                                    &AdUnit::network));
//   }
//
// Member types JsonUtility understands: bool, integer types (not char), float, double, std::string, enums (as
// integers), nlohmann::json (taken as it stands), records with a field table, std::optional and std::vector
// of any of these.

#include <tuple>

namespace engine {

// One row of a field table: the JSON key and the member it maps to. `key` must outlive the table (a literal).
template <class Record, class Member>
struct JsonFieldEntry {
    const char* key;
    Member Record::*member;
};

template <class Record, class Member>
constexpr JsonFieldEntry<Record, Member> JsonField(const char* key, Member Record::*member) {
    return {key, member};
}

template <class... Entries>
constexpr std::tuple<Entries...> JsonFieldList(Entries... entries) {
    return std::tuple<Entries...>(entries...);
}

namespace json_detail {
struct FieldListStart {};
template <class... Entries>
constexpr std::tuple<Entries...> FieldListFrom(FieldListStart, Entries... entries) {
    return std::tuple<Entries...>(entries...);
}
}  // namespace json_detail

}  // namespace engine

// Preprocessor iteration over up to 256 members (C++20 __VA_OPT__).
#define RUZO_JSON_PARENS ()
#define RUZO_JSON_EXPAND(...) \
    RUZO_JSON_EXPAND4(RUZO_JSON_EXPAND4(RUZO_JSON_EXPAND4(RUZO_JSON_EXPAND4(__VA_ARGS__))))
#define RUZO_JSON_EXPAND4(...) \
    RUZO_JSON_EXPAND3(RUZO_JSON_EXPAND3(RUZO_JSON_EXPAND3(RUZO_JSON_EXPAND3(__VA_ARGS__))))
#define RUZO_JSON_EXPAND3(...) \
    RUZO_JSON_EXPAND2(RUZO_JSON_EXPAND2(RUZO_JSON_EXPAND2(RUZO_JSON_EXPAND2(__VA_ARGS__))))
#define RUZO_JSON_EXPAND2(...) \
    RUZO_JSON_EXPAND1(RUZO_JSON_EXPAND1(RUZO_JSON_EXPAND1(RUZO_JSON_EXPAND1(__VA_ARGS__))))
#define RUZO_JSON_EXPAND1(...) __VA_ARGS__
#define RUZO_JSON_FOR_EACH(Type, ...) __VA_OPT__(RUZO_JSON_EXPAND(RUZO_JSON_FOR_EACH_STEP(Type, __VA_ARGS__)))
#define RUZO_JSON_FOR_EACH_STEP(Type, member, ...) \
    , ::engine::JsonField(#member, &Type::member)  \
          __VA_OPT__(RUZO_JSON_FOR_EACH_AGAIN RUZO_JSON_PARENS(Type, __VA_ARGS__))
#define RUZO_JSON_FOR_EACH_AGAIN() RUZO_JSON_FOR_EACH_STEP

#define RUZO_JSON_FIELDS(Type, ...)                                                          \
    [[maybe_unused]] inline auto RuzoJsonFields(const Type*) {                               \
        return ::engine::json_detail::FieldListFrom(                                         \
            ::engine::json_detail::FieldListStart {} RUZO_JSON_FOR_EACH(Type, __VA_ARGS__)); \
    }

#define RUZO_JSON_FIELDS_IN_CLASS(Type, ...)                                                 \
    friend auto RuzoJsonFields(const Type*) {                                                \
        return ::engine::json_detail::FieldListFrom(                                         \
            ::engine::json_detail::FieldListStart {} RUZO_JSON_FOR_EACH(Type, __VA_ARGS__)); \
    }
