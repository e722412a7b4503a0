#pragma once
// NoInternetDialog: the dialog that blocks the game while the device is offline and the remote switch
// "EnableNoInternetCheck" is on. The SDK object activates it (and slows time to 0.1); its buttons quit the
// game, retry, or open the system's Wi-Fi settings. When it is enabled it shows the panel for the screen
// orientation: `landscape` for landscape-left, `portrait` otherwise.
//
// A scene component on the dialog object (a child of the SDK object in the splash scene). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class NoInternetDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> landscape;
    engine::Ref<engine::GameObject> portrait;

    void OnEnable() override;

    // Quit button: logs "AppQuitNoInternet" and quits the application (the player asked for it).
    void quite();
    // Retry button: still offline opens the Wi-Fi settings; online closes the dialog and restarts the
    // Firebase start-up.
    void retry();
    void OpenWifiSettings();

private:
    engine::GameObject* CurrentPanel() const;
};
