/*
 * Chooses a layout once, at start, and hands the permission answer straight to the SDK without
 * storing it.
 */
#include "sdk/store/ATTDialog.h"

#include "engine/render/Screen.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

void ATTDialog::Start() {
    const engine::ScreenOrientation o = engine::Screen::orientation();
    const bool isPortrait =
        o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
    // The other layout is not switched off here, so it stays as the scene set it.
    if (engine::GameObject* shown = (isPortrait ? portrait : landscape).get()) shown->SetActive(true);
}

void ATTDialog::OKClicked() {
    SdkLog::Log("ATTDialog", "Showing ATT Dialog.");
}

void ATTDialog::AuthorizationTrackingReceived(int status) {
    if (Yieldra* sdk = Yieldra::Current()) sdk->ATTStatusRecieved(status);
}
