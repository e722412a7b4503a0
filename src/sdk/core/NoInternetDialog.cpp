/*
 * Shows one of two panels by screen orientation and handles the dialog's buttons. Retry asks the
 * SDK object for a fresh connectivity check, then either closes the dialog through it or falls
 * through to the Wi-Fi settings.
 */
#include "sdk/core/NoInternetDialog.h"

#include <exception>
#include <string>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "platform/device/INativeHelper.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

engine::GameObject* NoInternetDialog::CurrentPanel() const {
    return engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft ? landscape.get()
                                                                                     : portrait.get();
}

void NoInternetDialog::OnEnable() {
    engine::GameObject* shown = CurrentPanel();
    // Both panels are set, so one left active from an earlier orientation is hidden. Either
    // reference may be null.
    for (engine::GameObject* panel : {landscape.get(), portrait.get()}) {
        if (panel != nullptr) panel->SetActive(panel == shown);
    }
}

void NoInternetDialog::quite() {
    if (Yieldra* sdk = Yieldra::Current()) sdk->logEvent("AppQuitNoInternet");
    engine::Application::Quit();
}

void NoInternetDialog::retry() {
    Yieldra* sdk = Yieldra::Current();
    // A missing SDK object is treated like being offline.
    if (sdk == nullptr || !sdk->checkForInternetOnly()) {
        OpenWifiSettings();
        return;
    }
    // Only the panel is hidden here; OnEnable activates the fitting one again when the dialog is
    // next enabled.
    if (engine::GameObject* panel = CurrentPanel()) panel->SetActive(false);
    sdk->disableNoInternetDialog();
}

void NoInternetDialog::OpenWifiSettings() {
    std::string failure;
    platform::INativeHelper* helper = SdkServices::Get().nativeHelper;
    if (helper == nullptr) {
        failure = "the native helper library is not available";
    } else {
        try {
            platform::NativeCallResult result = helper->OpenWifiSettings();
            // Success leaves here; a missing helper, a refused call and a caught exception all end
            // in the one error line below.
            if (result.ok) return;
            failure = result.error;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    engine::Debug::LogError("Error opening Android WiFi settings: " + failure);
}
