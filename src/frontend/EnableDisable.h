#pragma once
// EnableDisable: runs its `On_Enable` actions whenever its object becomes enabled and its `On_Disable`
// actions whenever it becomes disabled (each list may be empty). Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class EnableDisable : public engine::Component {
public:
    std::vector<std::function<void()>> On_Enable;
    std::vector<std::function<void()>> On_Disable;

    void OnEnable() override;
    void OnDisable() override;
};
