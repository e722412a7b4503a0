/*
 * Checks how JsonUtility turns JSON text into records and back, using three sample structs whose
 * field tables tie JSON keys to members. One table of cases feeds documents that are accepted,
 * where a bad field costs a warning and keeps its value. A second table feeds documents that are
 * refused whole, with an error and an untouched record. The single tests then cover merging into a
 * changed record, custom keys, warning paths, the depth limit, large input and round trips.
 * LogCapture has to exist before the call under test, because the counts of warnings and errors
 * are read from it afterwards.
 */
#include "engine/storage/JsonUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"

namespace jsontest {

// JSON carries the number, not the name: 2 reads as Admob and Admob is written as 2, while the
// string "Admob" is refused with a warning.
enum class Network { None = 0, Max = 1, Admob = 2 };

// The defaults are neither zero nor empty, so a field that was left alone can be told from one
// that was cleared.
struct Nested {
    int x = 5;
    std::string label = "n";
    bool operator==(const Nested&) const = default;
};
RUZO_JSON_FIELDS(Nested, x, label)

struct AdUnit {
    std::string id = "unit";
    int network = 1;
    bool enabled = true;
    float scale = 1.5f;
    double factor = 2.25;
    // 2^40 does not fit in 32 bits, so a path that narrows to int would change even the default.
    std::int64_t big = std::int64_t{1} << 40;
    std::uint8_t small = 7;
    Network kind = Network::Max;
    std::vector<int> tiers{1, 2};
    Nested n;
    std::vector<Nested> list;
    // Empty by default. A number sets it and null clears it, unlike the other members, where null
    // counts as a wrong type.
    std::optional<int> limit;
    std::vector<std::vector<std::string>> grid;
    bool operator==(const AdUnit&) const = default;
};
// Reading and writing go through this list, while operator== compares the members themselves. A
// new member therefore belongs in both places, or a round trip would lose its value.
RUZO_JSON_FIELDS(AdUnit, id, network, enabled, scale, factor, big, small, kind, tiers, n, list, limit, grid)

// A record whose JSON keys are not member names, with a nested record declared inside the class.
struct Renamed {
    struct Inner {
        int value = 1;
        bool operator==(const Inner&) const = default;
        RUZO_JSON_FIELDS_IN_CLASS(Inner, value)
    };
    int adTimer = 30;
    Inner inner;
    bool operator==(const Renamed&) const = default;
};
// The pointer is unnamed and not used; its type alone selects this overload for Renamed. The
// strings are the keys in the document, so "adTimer" is an unknown key for this record.
inline auto RuzoJsonFields(const Renamed*) {
    return engine::JsonFieldList(engine::JsonField("SDK_adTimerInter", &Renamed::adTimer),
                                 engine::JsonField("Inner-Object", &Renamed::inner));
}

}  // namespace jsontest

namespace {

using engine::JsonUtility;
using jsontest::AdUnit;
using jsontest::Nested;
using jsontest::Network;
using storage_test::LogCapture;

// The expected record is described as a change to a default AdUnit, so a case states only what its
// document alters. An empty lambda means that nothing may change.
struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(AdUnit&)> expect;  // turns a default record into the expected one
    const char* warnedPath;               // key path named by the one warning, or nullptr for none
};

const std::vector<ReadCase>& ReadCases() {
    // Several inputs sit just past a limit. 4294967296 is 2^32, which would become 0 if cut to 32
    // bits, and 1e39 fits a double but not a float, whose maximum is about 3.4e38. In {"tiers":
    // [3, "x", 4]} one bad element refuses the whole array, so tiers stays {1, 2} and the warning
    // names tiers[1].
    static const std::vector<ReadCase> cases = {
        {"Empty", "{}", [](AdUnit&) {}, nullptr},
        {"SomeKeys", R"({"network": 2, "id": "ca-app"})",
         [](AdUnit& r) {
             r.network = 2;
             r.id = "ca-app";
         },
         nullptr},
        {"UnknownKeysIgnored", R"({"zzz": [1, {"a": 2}], "Network": 9, "enabled": false})",
         [](AdUnit& r) { r.enabled = false; }, nullptr},
        {"EveryType",
         R"({"scale": 0.5, "factor": -1e-3, "big": -9007199254740993, "small": 255, "kind": 2, "tiers": [],
             "limit": 4, "grid": [["a"], [], ["b", "c"]]})",
         [](AdUnit& r) {
             r.scale = 0.5f;
             r.factor = -1e-3;
             // This is -(2^53 + 1), which a double cannot hold. It survives only if integers are
             // not read through floating point.
             r.big = -9007199254740993LL;
             r.small = 255;
             r.kind = Network::Admob;
             // An empty array is a valid value: it replaces the default {1, 2} instead of being
             // taken for a missing key.
             r.tiers.clear();
             r.limit = 4;
             r.grid = {{"a"}, {}, {"b", "c"}};
         },
         nullptr},
        {"IntegralFloatForInt", R"({"network": 2.0, "big": 1e15})",
         [](AdUnit& r) {
             // 2.0 and 1e15 are written as floating-point numbers but have whole values within
             // range, so integers accept them. 2.5 and 1e300 in later cases are refused.
             r.network = 2;
             r.big = 1000000000000000LL;
         },
         nullptr},
        {"IntForFloat", R"({"scale": 3})", [](AdUnit& r) { r.scale = 3.0f; }, nullptr},
        {"NestedPartial", R"({"n": {"x": 9}})", [](AdUnit& r) { r.n.x = 9; }, nullptr},
        {"ArrayOfRecords", R"({"list": [{"x": 1}, {"label": "b"}, {}]})",
         [](AdUnit& r) {
             // Array elements start from a default Nested, not from zeros: {"label": "b"} gives x
             // = 5, and {} gives 5 and "n".
             r.list = {Nested{1, "n"}, Nested{5, "b"}, Nested{}};
         },
         nullptr},
        {"StringForInt", R"({"network": "2", "id": "kept"})", [](AdUnit& r) { r.id = "kept"; }, "network"},
        {"NumberForBool", R"({"enabled": 0})", [](AdUnit&) {}, "enabled"},
        {"NullForString", R"({"id": null})", [](AdUnit&) {}, "id"},
        {"FractionForInt", R"({"network": 2.5})", [](AdUnit&) {}, "network"},
        {"IntOutOfRange", R"({"network": 4294967296})", [](AdUnit&) {}, "network"},
        {"NegativeForUnsigned", R"({"small": -1})", [](AdUnit&) {}, "small"},
        {"HugeIntegralFloat", R"({"big": 1e300})", [](AdUnit&) {}, "big"},
        {"FloatOutOfRange", R"({"scale": 1e39})", [](AdUnit&) {}, "scale"},
        {"EnumAsName", R"({"kind": "Admob"})", [](AdUnit&) {}, "kind"},
        {"ArrayWithBadElement", R"({"tiers": [3, "x", 4]})", [](AdUnit&) {}, "tiers[1]"},
        {"ObjectForArray", R"({"tiers": {"0": 3}})", [](AdUnit&) {}, "tiers"},
        {"BadFieldInNested", R"({"n": {"x": "bad", "label": "ok"}})", [](AdUnit& r) { r.n.label = "ok"; },
         "n.x"},
        {"ArrayForNested", R"({"n": [1]})", [](AdUnit&) {}, "n"},
        {"BadFieldInArrayElement", R"({"list": [{"x": 2}, {"x": true}]})",
         [](AdUnit& r) {
             // A bad field inside an element costs only that field, so the list is still replaced
             // and its second entry keeps x = 5. An element that is not an object, as in the next
             // case, refuses the whole list.
             r.list = {Nested{2, "n"}, Nested{}};
         },
         "list[1].x"},
        {"NonObjectArrayElement", R"({"list": [{"x": 2}, 3]})", [](AdUnit&) {}, "list[1]"},
        {"DeepArrayElement", R"({"grid": [["a"], ["b", 2]]})", [](AdUnit&) {}, "grid[1][1]"},
    };
    return cases;
}

class JsonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRead, AppliesTheDocumentOnTheDefaults) {
    const ReadCase& c = GetParam();
    AdUnit expected;
    c.expect(expected);
    LogCapture log;
    AdUnit record;
    std::string error;
    // A field of the wrong type is not a failure of the read: the call still returns true and the
    // problem shows only as a warning.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(c.json, record, &error)) << error;
    EXPECT_TRUE(record == expected) << JsonUtility::ToJson(record) << "\nexpected "
                                    << JsonUtility::ToJson(expected);
    EXPECT_EQ(log.Errors(), 0u);
    if (c.warnedPath == nullptr) {
        EXPECT_EQ(log.Warnings(), 0u);
    } else {
        EXPECT_GE(log.Warnings(), 1u);
        // The quotes make the path match as a whole: a message about 'n.x' does not satisfy a
        // search for 'n'.
        EXPECT_TRUE(log.sink().Contains("'" + std::string(c.warnedPath) + "'"))
            << "no warning names " << c.warnedPath;
    }
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(JsonUtility, OverwriteKeepsCurrentValuesOfKeysNotInTheDocument) {
    LogCapture log;
    AdUnit record;
    record.id = "custom";
    record.tiers = {9};
    record.n.label = "mine";
    record.limit = 3;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(
        R"({"network": 2, "n": {"x": 1}, "tiers": "bad", "limit": null})", record));
    EXPECT_EQ(record.id, "custom");
    EXPECT_EQ(record.network, 2);
    // The nested object is merged into the current one: x comes from the document and "mine"
    // stays, since label is not mentioned.
    EXPECT_EQ(record.n, (Nested{1, "mine"}));
    EXPECT_EQ(record.tiers, std::vector<int>{9});  // a wrong type keeps the current value, not the default
    EXPECT_FALSE(record.limit.has_value());        // null clears an optional
}

TEST(JsonUtility, HandWrittenFieldTableUsesItsKeys) {
    LogCapture log;
    bool ok = false;
    auto record = JsonUtility::FromJson<jsontest::Renamed>(
        R"({"SDK_adTimerInter": 45, "Inner-Object": {"value": 3}, "adTimer": 1})", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(record.adTimer, 45);
    EXPECT_EQ(record.inner.value, 3);
    // Keys come out sorted, not in the order of the field table, which lists SDK_adTimerInter
    // first.
    EXPECT_EQ(JsonUtility::ToJson(record), R"({"Inner-Object":{"value":3},"SDK_adTimerInter":45})");
}

TEST(JsonUtility, ParsedValueReadsWithContextInWarnings) {
    nlohmann::json document;
    ASSERT_TRUE(JsonUtility::Parse(R"({"Root": {"n": {"x": "bad"}, "network": 2}})", document));
    LogCapture log;
    AdUnit record;
    // The last argument is put in front of the key path in warnings, so n.x is reported as
    // AdsConfig.Root.n.x.
    ASSERT_TRUE(JsonUtility::FromJsonValue(document["Root"], record, nullptr, "AdsConfig.Root"));
    EXPECT_EQ(record.network, 2);
    EXPECT_TRUE(log.sink().Contains("'AdsConfig.Root.n.x'"));
    // Values built in code can hold what text cannot: non-finite numbers are refused like out-of-range ones.
    const nlohmann::json built = {{"factor", std::numeric_limits<double>::infinity()},
                                  {"network", std::numeric_limits<double>::quiet_NaN()}};
    ASSERT_TRUE(JsonUtility::FromJsonValue(built, record));
    EXPECT_EQ(record.factor, AdUnit{}.factor);
    // The 2 was set by the first read into this record. The default is 1, so this also shows that
    // a refused value does not reset the field.
    EXPECT_EQ(record.network, 2);
    EXPECT_TRUE(log.sink().Contains("'factor'"));
    EXPECT_TRUE(log.sink().Contains("'network'"));
}

// The text is a std::string because one case holds a NUL byte and others are generated.
struct BadCase {
    const char* name;
    std::string text;
};

// Puts a single 1 inside `depth` openings: Nest(2, "[", "]", true) gives [[1]], and with closed
// false it gives [[1.
std::string Nest(std::size_t depth, const std::string& open, const std::string& close, bool closed) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + 2);
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    if (closed) {
        for (std::size_t i = 0; i < depth; ++i) text += close;
    }
    return text;
}

const std::vector<BadCase>& BadCases() {
    // NulAfterDocument passes its length of 5 because a string built from the bare literal would
    // stop at the NUL and be the valid document {}. The array, 42 and null are valid JSON, but a
    // record can be read only from an object. DeepInsideAField is well formed with an object at
    // the top, so its depth is what gets it refused.
    static const std::vector<BadCase> cases = {
        {"Empty", ""},
        {"Whitespace", " \n\t"},
        {"Truncated", R"({"network": 2, "id": "ab)"},
        {"TruncatedAfterComma", R"({"network": 2,)"},
        {"BareWord", "network"},
        {"SingleQuotes", "{'network': 2}"},
        {"TrailingComma", R"({"network": 2,})"},
        {"TrailingText", R"({"network": 2} {"network": 3})"},
        {"Comment", "{/* settings */}"},
        {"InvalidUtf8", "{\"id\": \"\xff\xfe\"}"},
        {"ControlCharInString", "{\"id\": \"a\x01\"}"},
        {"NumberOverflow", R"({"factor": 1e999})"},
        {"NulAfterDocument", std::string("{}\0{}", 5)},
        {"NotAnObject", "[1, 2, 3]"},
        {"NumberAtTop", "42"},
        {"NullAtTop", "null"},
        {"HundredThousandOpenArrays", std::string(100000, '[')},
        {"HundredThousandOpenObjects", Nest(100000, R"({"a":)", "}", false)},
        {"HundredThousandClosedArrays", Nest(100000, "[", "]", true)},
        {"DeepInsideAField", R"({"n": )" + Nest(5000, R"({"x":)", "}", true) + "}"},
        {"OneLevelTooDeep", Nest(JsonUtility::kMaxDepth + 1, "[", "]", true)},
        {"HugeTruncated", R"({"id": ")" + std::string(3 << 20, 'z')},
    };
    return cases;
}

class JsonRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonRefused, ReturnsFalseLogsAnErrorAndLeavesTheRecordUntouched) {
    LogCapture log(true);
    AdUnit record;
    record.id = "before";
    record.list = {Nested{3, "kept"}};
    const AdUnit original = record;
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(GetParam().text, record, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(record == original);
    // Counted before the FromJson call below, which reads the same bad text while this capture is
    // still active.
    EXPECT_EQ(log.Errors(), 1u);
    // Starts as true so that the check below proves the call itself wrote false.
    bool ok = true;
    EXPECT_TRUE(JsonUtility::FromJson<AdUnit>(GetParam().text, &ok) == AdUnit{});
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonRefused, ::testing::ValuesIn(BadCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(JsonUtility, DepthLimitIsInclusiveAndIgnoresBracketsInStrings) {
    LogCapture log(true);
    nlohmann::json value;
    EXPECT_TRUE(JsonUtility::Parse(Nest(JsonUtility::kMaxDepth, "[", "]", true), value));
    // The value holds 10000 brackets, then an escaped quote and two braces. A depth count that
    // took \" for the end of the string would go on to count those braces.
    std::string brackets = R"({"id": ")" + std::string(10000, '[') + R"(\" {{"})";
    AdUnit record;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(brackets, record));
    EXPECT_EQ(record.id, std::string(10000, '[') + "\" {{");
    EXPECT_EQ(log.Errors(), 0u);
}

TEST(JsonUtility, MegabytesOfValidTextAreRead) {
    std::string text = R"({"id": ")" + std::string(4 << 20, 'q') + R"(", "tiers": [)";
    for (int i = 0; i < 200000; ++i) text += (i ? "," : "") + std::to_string(i);
    text += "]}";
    AdUnit record;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(text, record));
    EXPECT_EQ(record.id.size(), std::size_t{4} << 20);
    ASSERT_EQ(record.tiers.size(), 200000u);
    EXPECT_EQ(record.tiers.back(), 199999);
}

TEST(JsonUtility, WrittenTextReadsBackToTheSameRecord) {
    AdUnit record;
    record.id = "caf\xc3\xa9 \"quoted\"\n";
    record.network = -3;
    record.enabled = false;
    record.scale = 0.1f;
    record.factor = 1.0 / 3.0;
    record.big = INT64_MIN;
    record.kind = Network::Admob;
    // Has to be written as an empty array. If the key were left out, reading would bring back the
    // default {1, 2} and the records would differ.
    record.tiers = {};
    record.list = {Nested{8, "x"}};
    // A set optional holding 0 must stay distinct from an empty one, so it is written as 0 and not
    // dropped.
    record.limit = 0;
    record.grid = {{"", "a"}};
    for (bool pretty : {false, true}) {
        std::string text = JsonUtility::ToJson(record, pretty);
        bool ok = false;
        EXPECT_TRUE(JsonUtility::FromJson<AdUnit>(text, &ok) == record) << text;
        EXPECT_TRUE(ok);
    }
    const std::string compact = JsonUtility::ToJson(record);
    // The comma in the pattern ends the number, so 0.10000000149 would not match. This works
    // because another key follows in sorted order.
    EXPECT_NE(compact.find(R"("scale":0.1,)"), std::string::npos) << compact;  // not 0.10000000149...
    EXPECT_NE(compact.find(R"("kind":2,)"), std::string::npos) << compact;
    EXPECT_NE(compact.find(R"("limit":0,)"), std::string::npos) << compact;
}

TEST(JsonUtility, WritingNeverFailsOnUnrepresentableValues) {
    AdUnit record;
    // The byte \xff cannot occur in UTF-8. Writing replaces it with U+FFFD, the three bytes ef bf
    // bd expected below, and a NaN becomes null because JSON has no notation for it.
    record.id = "\xff bad utf-8";
    record.scale = std::numeric_limits<float>::quiet_NaN();
    std::string text = JsonUtility::ToJson(record);
    EXPECT_NE(text.find(R"("scale":null)"), std::string::npos) << text;
    LogCapture log;
    AdUnit back;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(text, back));
    EXPECT_EQ(back.scale, AdUnit{}.scale);  // null for a float keeps the default
    EXPECT_EQ(back.id, "\xef\xbf\xbd bad utf-8");
    EXPECT_TRUE(log.sink().Contains("'scale'"));
}

}  // namespace
