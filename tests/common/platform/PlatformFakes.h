#pragma once
// One recording fake of every outside service, for SDK tests that build a fresh SDK per test.

#include "common/platform/FakeAdmob.h"
#include "common/platform/FakeByteBrew.h"
#include "common/platform/FakeDeviceServices.h"
#include "common/platform/FakeFirebase.h"
#include "common/platform/FakeMaxSdk.h"
#include "common/platform/FakeSolarEngine.h"
#include "common/platform/FakeStoreServices.h"
#include "common/platform/FakeUmpConsent.h"

namespace platform::testing {

struct PlatformFakes {
    FakeAdmob admob;
    FakeUmpConsent ump;
    FakeMaxSdk max;
    FakeFirebase firebase;
    FakeByteBrew byteBrew;
    FakeSolarEngine solarEngine;
    FakeReviewService review;
    FakeUpdateService update;
    FakeNotificationService notifications;
    FakeAndroidDevice device;
    FakeNativeHelper native;
};

}  // namespace platform::testing
