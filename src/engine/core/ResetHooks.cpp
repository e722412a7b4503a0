#include "engine/core/ResetHooks.h"

#include <exception>
#include <utility>

#include "engine/log/Debug.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    ResetHooks::Hook reset;
};

// Function-local: registrars in other translation units run before or after this one's statics.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void ResetHooks::Add(std::string name, Hook reset) {
    if (!reset) return;
    for (Entry& e : Registry())
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    Registry().push_back(Entry{std::move(name), std::move(reset)});
}

void ResetHooks::RunAll() {
    // By index, on a copy of each hook: a hook may register another one.
    for (std::size_t i = 0; i < Registry().size(); ++i) {
        const Entry entry = Registry()[i];
        try {
            entry.reset();
        } catch (const std::exception& ex) {
            Debug::LogError("ResetHooks: resetting '" + entry.name + "' threw: " + ex.what());
        } catch (...) {
            Debug::LogError("ResetHooks: resetting '" + entry.name + "' threw");
        }
    }
}

std::vector<std::string> ResetHooks::Names() {
    std::vector<std::string> names;
    for (const Entry& e : Registry()) names.push_back(e.name);
    return names;
}

}  // namespace engine
