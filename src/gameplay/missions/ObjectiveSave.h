#pragma once
// ObjectiveSave: the objective chain's progress in the preference store as one plain record, and the only
// code that names its keys:
//   "Objective"   int  Objective: the index of the current objective, 0 when absent
//   "CarMission"  int  CarMission: 1 once the checker named "LevelCar" was reached, 0 when absent
// Load reads both and judges nothing (an index outside the chain is the chain's to check); Save writes the
// values that differ from the store and saves it. Main thread only.

namespace MetroSandbox {

struct ObjectiveSave {
    static constexpr const char* kObjective = "Objective";
    static constexpr const char* kCarMission = "CarMission";

    int Objective = 0;
    int CarMission = 0;

    bool operator==(const ObjectiveSave&) const = default;

    static ObjectiveSave Load();
    // False when the store could not be written (the store logs it and keeps the change pending).
    bool Save() const;
};

}  // namespace MetroSandbox
