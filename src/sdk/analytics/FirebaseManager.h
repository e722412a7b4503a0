#pragma once
// FirebaseManager: the SDK's bridge to Firebase (analytics events, remote configuration, crash reporting)
// and the SDK-wide poor-device gate. A plain object: Instance() creates it on first use and keeps it for the
// process (ResetInstance() for tests).
//
// What is here: the state the rest of the SDK reads (canCallStartUpScene, the remote switches), the start
// of Firebase initialisation with its connectivity branch and the back-up hand-over, the event logging
// operations and the remote getters while Firebase is not usable. The Firebase dependency check, Remote
// Config fetch and the application of remote settings are filled in by the analytics work; until then
// Firebase never becomes usable (_FirebaseOkToUse stays false) and the start-up hands over to the ad
// start-up through the 5-second back-up.
//
// Main thread only.

#include <functional>
#include <string>

#include "sdk/core/Placeholders.h"

class FirebaseManager {
public:
    static FirebaseManager& Instance();
    static void ResetInstance();

    std::function<void()> customRemoteValuesFuntion;
    std::function<void()> setGameLogicRemoteValuesFuntion;
    bool _FirebaseOkToUse = false;
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    bool canCallStartUpScene = true;  // the hand-over to the ad start-up has not happened yet
    std::string AdsJson;
    bool EnableNativeAds = false;
    bool DisableSDKOnLowMemory = false;
    bool SendRevDataToBB = false;
    double F_Factor = 1.0;
    double A_Factor = 1.0;
    bool EnableNativeAdsRevenuePostBack = true;
    int IntersAndRVCounter = 0;
    double IntersAndRVRevenue = 0.0;
    std::string tempEventName;

    // The device-quality reading behind the poor-device gate: true when the quality controller is on and
    // rates the device Poor. Installed by the quality controller; none means the device is never poor.
    void SetPoorDeviceProbe(std::function<bool()> probe) { poorDeviceProbe_ = std::move(probe); }

    // Starts Firebase. Without network reachability hands over to the ad start-up from "InternetCheck"
    // after 0.5 s; with it starts the back-up hand-over while the hand-over is still due.
    void InitializeFirebase(bool WasInternetOff);
    bool isFirebaseOkToUse() const { return _FirebaseOkToUse; }
    // The poor-device gate: the quality controller rates the device Poor and DisableSDKOnLowMemory is on.
    bool isQualityPoor();

    void logEvent(const std::string& eventName);
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int parameterValue);
    void LogEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    // The game asked to show an ad (an analytics event).
    void LogAdShowRequestedData(int adFormat, Placeholders placeholderName, const std::string& subPlaceholder,
                                const std::string& adPlatform);

    long long GetRemoteLong(const std::string& key, long long defaultValue);
    bool GetRemoteValueBool(const std::string& key, bool defaultValue);
    double GetRemoteValueDouble(const std::string& key, double defaultValue);
    std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);
    void setFirebaseRemoteValuesGameLogicFN(std::function<void()> defaultsHook, std::function<void()> valuesHook);

private:
    bool NotReadyForAnalytics();
    std::function<bool()> poorDeviceProbe_;
};
