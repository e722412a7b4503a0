/*
 * Turns the collected figures of a headless run into a JSON object, a text summary or a file. Both
 * outputs read the same fields and end with whatever the game put into extra, and the file holds
 * exactly what ToJson builds.
 */
#include "app/AutoplayReport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>

namespace app {

nlohmann::ordered_json AutoplayReport::ToJson() const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["virtualSeconds"] = virtualSeconds;
    j["realSeconds"] = realSeconds;
    j["scenes"] = nlohmann::ordered_json::array();
    for (const auto& s : scenes) j["scenes"].push_back({{"name", s.name}, {"activatedAt", s.activatedAt}});
    j["warnings"] = warnings;
    j["errors"] = errors;
    j["stopReason"] = stopReason;
    // An extra section whose key equals one set above replaces that value; other keys follow in
    // the order they were added.
    for (const auto& [key, value] : extra.items()) j[key] = value;
    return j;
}

void AutoplayReport::Print(std::ostream& out) const {
    out << "autoplay report\n";
    out << "  frames:          " << frames << "\n";
    out << std::fixed << std::setprecision(3);
    out << "  virtual seconds: " << virtualSeconds << "\n";
    out << "  real seconds:    " << realSeconds << "\n";
    out << "  stopped by:      " << stopReason << "\n";
    out << "  scenes:\n";
    for (const auto& s : scenes) out << "    " << std::setw(8) << s.activatedAt << "s  " << s.name << "\n";
    out << "  warnings:        " << warnings << "\n";
    out << "  errors:          " << errors << "\n";
    for (const auto& [key, value] : extra.items()) out << "  " << key << ": " << value.dump() << "\n";
    out.unsetf(std::ios::fixed);
}

bool AutoplayReport::WriteJson(const std::string& path) const {
    try {
        std::filesystem::path p(path);
        // A bare file name such as "report.json" has no parent, so there is no folder to create.
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream file(path);
        if (!file) throw std::runtime_error(std::strerror(errno));
        // Cleared so that a non-zero value below comes from the writing and not from an earlier
        // call.
        errno = 0;
        // Bytes that are not valid UTF-8, say in a scene name, become replacement characters; the
        // default handler would throw and lose the report.
        file << ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        // Closing flushes the last bytes: a full disk shows up only here.
        file.close();
        if (!file) throw std::runtime_error(errno != 0 ? std::strerror(errno) : "the write failed");
        return true;
    } catch (const std::exception& e) {
        std::cerr << "ruzo autoplay: cannot write the report to " << path << ": " << e.what() << "\n";
        return false;
    }
}

}  // namespace app
