#pragma once
// Strict parsing of JSON text that comes from outside the program: files given on the command line, settings
// and scripts, remote configuration values, stored preference values, text resources.
//
// One reader with one set of limits for every such text, so that each refuses the same things with the same
// words:
//  - strict JSON (no comments, no trailing text, valid UTF-8); a NUL byte anywhere is refused (the JSON
//    library would take it for the end of the text and accept "123\0junk");
//  - nesting deeper than kMaxDepth arrays and objects is refused while parsing, before the deep part is
//    built, so no later recursive walk of the value (printing it, comparing it) can overflow the stack;
//  - parsing takes time linear in the size of the text, also for objects with very many keys (an
//    insertion-ordered object is filled without the library's per-key search);
//  - duplicate keys: the last one wins (as JSON parsers usually do), or, with Duplicates::Refuse, the text is
//    refused naming the key.
//
// Messages (in `error`, the output untouched on failure):
//   "malformed JSON: <what the library says>"
//   "malformed JSON: a NUL byte at byte 12 is not JSON"
//   "<path>: nested deeper than 256 levels"       e.g. "firebase.remoteConfig.values.deep[0][0][0]..."
//   "<path>: duplicate key"                        e.g. "prefs.GameCash: duplicate key"
// A path names object keys joined by dots and array elements as [i]; "(top level)" names the document
// itself. Long paths and keys are shortened.
//
// Never throws; may be called from any thread (no shared state).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    // Deepest nesting of arrays and objects accepted in a document (the document itself is level 1).
    static constexpr int kMaxDepth = 256;

    enum class Duplicates { LastWins, Refuse };

    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
                      Duplicates duplicates = Duplicates::LastWins);
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                      Duplicates duplicates = Duplicates::LastWins);

    // True when `error` (from Parse) says the text is not JSON at all, as opposed to JSON refused for its
    // depth or a duplicate key.
    static bool IsMalformed(std::string_view error);
};

}  // namespace engine
