#pragma once
// StoreWorld: a TestWorld with the SDK objects the store services reach (the SDK object switched off before
// its first frame so that its start-up never runs, the dispatcher, the review manager), the input and UI
// systems with a scripted mouse, a memory preference store, and recording fakes of Firebase and the three
// store services installed as the SDK's services. Firebase counts as usable, so SDK events reach the fake.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "common/platform/FakeFirebase.h"
#include "common/platform/FakeStoreServices.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace storetest {

inline void ResetSdkStatics() {
    SdkServices::Clear();
    PlaceholderReader::ResetInstance();
    FirebaseManager::ResetInstance();
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::DeleteAll();
}

class StoreWorld {
public:
    StoreWorld() {
        ResetSdkStatics();
        engine::Screen::Reset();
        engine::Application::platform = engine::RuntimePlatform::Android;
        SdkServices services;
        services.firebase = &firebase;
        services.review = &review;
        services.update = &update;
        services.notifications = &notifications;
        SdkServices::Install(services);
        world.scene().name = "Splash";
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        reviewManager = world.Create("GooglePlayReviewManager")->AddComponent<GooglePlayReviewManager>();
        sdkObject = world.Create("Yieldra");
        sdk = sdkObject->AddComponent<Yieldra>();
        sdk->SetEnabled(false);
        FirebaseManager::Instance()._FirebaseOkToUse = true;
    }
    ~StoreWorld() {
        engine::Screen::Reset();
        ResetSdkStatics();
    }

    std::size_t Count(const std::string& text) { return world.log().Count(text); }
    // Names of the analytics events sent so far, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : firebase.events) names.push_back(e.name);
        return names;
    }
    bool Sent(const std::string& name) const {
        for (const auto& e : firebase.events)
            if (e.name == name) return true;
        return false;
    }
    // Clicks the middle of `object`'s rectangle with the scripted mouse and runs the frames it takes.
    void ClickOn(const engine::GameObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.name;
        const auto c = rect->GetWorldCorners();
        mouse.Click(engine::MouseButton::Left, {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        world.Step(3);
    }

    ruzo::test::TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::ScriptedInputDevice mouse;
    platform::testing::FakeFirebase firebase;
    platform::testing::FakeReviewService review;
    platform::testing::FakeUpdateService update;
    platform::testing::FakeNotificationService notifications;
    engine::GameObject* sdkObject = nullptr;
    Yieldra* sdk = nullptr;
    GooglePlayReviewManager* reviewManager = nullptr;
};

}  // namespace storetest
