#pragma once
// The summary of a headless run: printed at the end of `ruzo autoplay` and, with --report, written as JSON
// {"frames", "virtualSeconds", "realSeconds", "scenes": [{"name", "activatedAt"}], "warnings", "errors",
// ...}.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct SceneActivation {
    std::string name;
    double activatedAt = 0.0;  // virtual seconds since start
};

struct AutoplayReport {
    long frames = 0;
    double virtualSeconds = 0.0;
    double realSeconds = 0.0;
    std::vector<SceneActivation> scenes;
    std::size_t warnings = 0;  // engine log lines of level warning
    std::size_t errors = 0;    // engine log lines of level error
    std::string stopReason;    // "seconds", "until-scene", "quit"
    // Further sections added by the game (for example the start-up timeline, the player's end state).
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    nlohmann::ordered_json ToJson() const;
    void Print(std::ostream& out) const;
    // Writes ToJson() to path; false (with a message on stderr) when the file cannot be written.
    bool WriteJson(const std::string& path) const;
};

}  // namespace app
