// The one reader of outside JSON text: its limits and its messages, for both kinds of document.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/JsonText.h"

namespace {

using engine::JsonText;

struct Refusal {
    const char* name;
    // A std::string and not a C string, because one case carries a NUL byte inside the text.
    std::string text;
    JsonText::Duplicates duplicates;
    const char* message;  // the start of the error
};

TEST(JsonText, RefusesNamingWhere) {
    // The error starts with the path to the problem, cut after eight steps: a, b, [2] and five [0]
    // make eight in the second case. That text is also unclosed, yet the depth is reported, since
    // the limit is met before the end of the input. The NUL case passes its length of 5, as the
    // literal would otherwise end at byte 2, counted from 0.
    const Refusal cases[] = {
        {"DeepArrays", std::string(300, '[') + std::string(300, ']'), JsonText::Duplicates::LastWins,
         "[0][0][0][0][0][0][0][0]...: nested deeper than 256 levels"},
        {"DeepUnderAKey", R"({"a": {"b": [1, 2, )" + std::string(1000, '['), JsonText::Duplicates::LastWins,
         "a.b[2][0][0][0][0][0]...: nested deeper than 256 levels"},
        {"LongKeyShortened", R"({")" + std::string(100, 'k') + R"(": )" + std::string(300, '['),
         JsonText::Duplicates::LastWins,
         "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...[0]"},
        {"Duplicate", R"({"a": {"x": 1, "y": 2, "x": 3}})", JsonText::Duplicates::Refuse,
         "a.x: duplicate key"},
        {"DuplicateInArray", R"([{}, {"k": 1, "k": 1}])", JsonText::Duplicates::Refuse,
         "[1].k: duplicate key"},
        {"Nul", std::string("{}\0{}", 5), JsonText::Duplicates::LastWins,
         "malformed JSON: a NUL byte at byte 2 is not JSON"},
        {"Comment", "{/* no */}", JsonText::Duplicates::LastWins, "malformed JSON: parse error"},
        {"Trailing", "{} {}", JsonText::Duplicates::LastWins, "malformed JSON: parse error"},
        {"Empty", "", JsonText::Duplicates::LastWins, "malformed JSON: parse error"},
    };
    for (const auto& c : cases) {
        // The value 7 is a marker: a refused text must leave the caller's document as it was.
        nlohmann::json plain = 7;
        nlohmann::ordered_json ordered = 7;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, plain, error, c.duplicates)) << c.name;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
        // Cleared so that the second check cannot pass on the message left by the first.
        error.clear();
        EXPECT_FALSE(JsonText::Parse(c.text, ordered, error, c.duplicates)) << c.name;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(plain, 7) << c.name;
        EXPECT_EQ(ordered, 7) << c.name;
    }
}

TEST(JsonText, BuildsWhatTheLibraryBuilds) {
    // The library's own parser is the yardstick. The large number is 2^64 - 1, which fits an
    // unsigned 64-bit integer but not a signed one. The nested arrays stand exactly at the limit
    // of 256 levels, and single values are accepted as whole documents.
    const std::string texts[] = {
        R"({"b": [1, -2, 3.5, 18446744073709551615, "s\u00e9", null, true, {}], "a": {"z": {}, "y": []}})",
        std::string(256, '[') + std::string(256, ']'),
        R"("top")",
        "0",
    };
    for (const auto& text : texts) {
        nlohmann::json plain;
        nlohmann::ordered_json ordered;
        std::string error;
        ASSERT_TRUE(JsonText::Parse(text, plain, error)) << error;
        ASSERT_TRUE(JsonText::Parse(text, ordered, error)) << error;
        EXPECT_EQ(plain, nlohmann::json::parse(text));
        EXPECT_EQ(ordered, nlohmann::ordered_json::parse(text));
    }
}

TEST(JsonText, LastDuplicateWinsUnlessRefusedAndOrderIsKept) {
    // The second "a" replaces the first one's value, even an object by a number, but keeps its
    // place: the order stays z, a, m.
    const std::string text = R"({"z": 1, "a": {"deep": [1]}, "m": 2, "a": 3})";
    nlohmann::ordered_json ordered;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(text, ordered, error)) << error;
    EXPECT_EQ(ordered.dump(), R"({"z":1,"a":3,"m":2})");
    nlohmann::json plain;
    ASSERT_TRUE(JsonText::Parse(text, plain, error)) << error;
    EXPECT_EQ(plain["a"], 3);
    EXPECT_FALSE(JsonText::Parse(text, plain, error, JsonText::Duplicates::Refuse));
    EXPECT_EQ(error, "a: duplicate key");
    // IsMalformed sees just the message, so its wording matters. A duplicate key is sound JSON
    // refused by choice and must not count as malformed.
    EXPECT_FALSE(JsonText::IsMalformed(error));
}

}  // namespace
