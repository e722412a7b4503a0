#pragma once
// The SDK's view of the device-adaptive quality controller (the performance library's QualityAdjuster).
//
// The dependency points one way: the performance library links the SDK, and the SDK knows the controller
// only through this interface. The controller registers itself with FirebaseManager::SetQualityControl when
// it is created and unregisters when it is destroyed. Through it the SDK applies the three remote switches,
// asks for a quality decision once remote configuration is in force, and reads the level behind the
// poor-device gate (FirebaseManager::isQualityPoor).
//
// Main thread only.

#include <string>

class IQualityControl {
public:
    virtual ~IQualityControl() = default;

    // The remote switches: master switch, periodic checking (with battery polling), resolution halving.
    virtual void SetRemoteSwitches(bool enableQualityAdjuster, bool keepCheckingQuality,
                                   bool changeResolution) = 0;
    virtual bool IsQualityAdjusterEnabled() const = 0;
    // The level applied last is Poor.
    virtual bool IsQualityPoor() const = 0;
    // One quality decision; `caller` tags the log line.
    virtual void AdjustQualitySettings(const std::string& caller) = 0;
};
