/*
 * Keeps an index into a list of bikes and moves it round the list in either direction, wrapping at
 * the ends. Both buttons end in SwitchTo, which changes the active objects and the index together.
 */
#include "gameplay/vehicles/bike_physics/BikeSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace MotoDyn {

void BikeSwitcher::Awake() {
    for (const auto& bike : bikes)
        if (bike) bike->SetActive(false);
    if (engine::GameObject* current = GetCurrentBike()) current->SetActive(true);
    if (nextBikeButton) nextBikeButton->onClick.AddListener([this] { SwitchToNextBike(); });
    if (previousBikeButton) previousBikeButton->onClick.AddListener([this] { SwitchToPreviousBike(); });
}

engine::GameObject* BikeSwitcher::GetCurrentBike() const {
    // The list is public and may shrink after the index was set, hence the check on every call.
    if (index_ < 0 || index_ >= static_cast<int>(bikes.size())) return nullptr;
    return bikes[static_cast<std::size_t>(index_)].get();
}

void BikeSwitcher::SwitchToNextBike() {
    const int count = static_cast<int>(bikes.size());
    if (count == 0) return;
    SwitchTo((index_ + 1) % count);
}

void BikeSwitcher::SwitchToPreviousBike() {
    const int count = static_cast<int>(bikes.size());
    if (count == 0) return;
    // Adding count keeps the dividend from going negative: from 0 with three bikes, (0 + 3 - 1) %
    // 3 is 2.
    SwitchTo((index_ + count - 1) % count);
}

void BikeSwitcher::SwitchTo(int index) {
    // Only one bike reads the controls: the one left goes off.
    if (engine::GameObject* previous = GetCurrentBike(); previous && index != index_)
        previous->SetActive(false);
    // The index moves only after the old bike was looked up through it. With a single bike the
    // index is unchanged and the bike stays on.
    index_ = index;
    if (engine::GameObject* current = GetCurrentBike()) current->SetActive(true);
}

}  // namespace MotoDyn
