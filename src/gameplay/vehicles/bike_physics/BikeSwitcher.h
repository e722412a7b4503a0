#pragma once
// BikeSwitcher: cycles through the bikes of a scene from two on-screen buttons. Only the current bike is
// switched on: on creation every bike is switched off and the first one on; next and previous switch the
// current bike off and the new current one on. With no bikes the buttons do nothing. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace MotoDyn {

class BikeSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> bikes;
    engine::Ref<engine::Button> nextBikeButton;
    engine::Ref<engine::Button> previousBikeButton;

    void SwitchToNextBike();
    void SwitchToPreviousBike();
    // The current bike; null when the list is empty or the index is out of range.
    engine::GameObject* GetCurrentBike() const;
    int currentIndex() const { return index_; }

    void Awake() override;

private:
    void SwitchTo(int index);

    int index_ = 0;
};

}  // namespace MotoDyn
