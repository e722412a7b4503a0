// Reading outside JSON text: the bounded reader against the JSON library's own parser on the same text.
//  - scenario_parse_ratio: a scenario of 250,000 preference keys read by the scenario loader (bounded
//    parse into an insertion-ordered document, duplicate check, then the scenario's own reading), against
//    the library parsing the same text into its plain (sorted) document. Linear reading keeps it a small
//    factor; the library's insertion-ordered document alone is quadratic in the number of keys.
//  - json_text_parse_ratio: JsonText::Parse against the library's parser, both into the plain document,
//    on a placement-like document of many small objects.

#include <string>

#include <nlohmann/json.hpp>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/storage/JsonText.h"
#include "platform/ScenarioLoader.h"

namespace bench {

std::vector<Figure> EngineJsonFigures() {
    std::string scenario = R"({"prefs": {)";
    for (int i = 0; i < 250000; ++i)
        scenario += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    scenario += "}}";

    std::string placements = "{";
    for (int i = 0; i < 20000; ++i) {
        placements += (i ? ",\"P" : "\"P") + std::to_string(i) +
                      R"(":{"Inter":{"Enabled":true,"Network":1,"Unit":"abc"},"RV":[1,2,3.5,null]})";
    }
    placements += "}";

    bool ok = true;
    const double loader = BestOf(3, [&] {
        platform::Scenario s;
        std::string error;
        ok = platform::ParseScenario(scenario, s, error) && ok;
    });
    const double library = BestOf(3, [&] { ok = !nlohmann::json::parse(scenario).is_discarded() && ok; });
    const double bounded = BestOf(3, [&] {
        nlohmann::json value;
        std::string error;
        ok = engine::JsonText::Parse(placements, value, error) && ok;
    });
    const double plain = BestOf(3, [&] { ok = !nlohmann::json::parse(placements).is_discarded() && ok; });
    if (!ok) return {};
    return {
        Figure{"scenario_parse_ms", loader * 1e3, "ms", ""},
        Figure{"scenario_parse_ratio", library > 0 ? loader / library : 0.0, "x",
               "goal: at most 3, against the JSON library parsing the same 250,000 keys"},
        Figure{"json_text_parse_ratio", plain > 0 ? bounded / plain : 0.0, "x",
               "goal: at most 1.5, against the JSON library's own parser"},
    };
}

}  // namespace bench
