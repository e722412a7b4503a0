#pragma once
// ATTDialog: the scene dialog shown before the platform's app-tracking permission prompt. On start it shows
// its portrait layout on a portrait screen and its landscape layout otherwise. Its OK button only logs; the
// platform prompt (outside this program) answers AuthorizationTrackingReceived with the permission status,
// which goes to the SDK (Yieldra::ATTStatusRecieved: any status other than 100 starts Firebase).
//
// A scene component. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ATTDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> portrait;
    engine::Ref<engine::GameObject> landscape;

    void Start() override;

    void OKClicked();
    void AuthorizationTrackingReceived(int status);
};
