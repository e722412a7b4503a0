#pragma once
// A named axis value (a virtual stick or slider read by name): the name is given at construction, both
// are readable and writable.

#include <string>
#include <utility>

namespace MetroSandbox {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : Name(std::move(name)) {}

    std::string Name;
    float Value = 0.0f;
};

}  // namespace MetroSandbox
