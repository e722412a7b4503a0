#pragma once
// A text resource as loaded by Resources::Load: its name (the last part of the requested name, without
// folders or extension: "scenes/city" gives "city") and its whole content, as bytes read from the file.

#include <string>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
