#pragma once
// PrefabRegistry: prefabs by name, for data that names a prefab. Registrations outlive engines; tests clear
// them with Clear. Main-thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

class PrefabRegistry {
public:
    // Adds or replaces the prefab under its name.
    static void Register(Prefab prefab);
    static void Register(std::string name, Prefab::BuildFn build) {
        Register(Prefab(std::move(name), std::move(build)));
    }
    // The prefab, or nullptr when none has that name.
    static const Prefab* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
