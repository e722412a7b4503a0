#pragma once
// BikeReport: what the bikes did this run, for the autoplay report: rides, time and distance ridden, top
// speed, the highest gear and the gear changes, the deepest lean, wheelies (count, time, highest pitch), time
// in the air, skid marks laid, the crashes (when, where, how fast) and the riders standing up again, and
// the ridden path (a point every two seconds).
//
//   {"rides": 1, "seconds": 61.2, "distance": 604.1, "topSpeedKmh": 71.3, "maxGear": 3, "gearChanges": 6,
//    "maxLeanDeg": 31.5, "wheelies": 1, "wheelieSeconds": 2.4, "maxWheelieDeg": 29.1, "airSeconds": 0.1,
//    "skidMarks": 412, "crashes": [{"at": 58.1, "position": [x, y, z], "speedKmh": 51.0}],
//    "standUps": [{"at": 61.0, "position": [x, y, z]}], "path": [[x, z], ...]}
//
// The bikes report as they ride (MotoDynController samples every frame); reset with the engine's statics.
// Main thread only.

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace MotoDyn {

class MotoDynController;

class BikeReport {
public:
    static void RecordRide();
    static void Sample(const MotoDynController& bike, float dt);
    static void RecordGearChange(int gear);
    static void RecordCrash(const engine::Vector3& position, float speed);
    static void RecordStandUp(const engine::Vector3& position);
    static void RecordSkidMark();
    static bool Seen();
    static void Reset();
    static nlohmann::ordered_json ToJson();
};

}  // namespace MotoDyn
