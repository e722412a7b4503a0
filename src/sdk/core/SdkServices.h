#pragma once
// The outside services the SDK talks to, handed in by whoever builds the world: the executable installs the
// scenario's simulations, tests install recording fakes. Pointers are non-owning; the owner keeps every
// service alive until it calls Clear() (or installs another bundle). A missing service (null) is treated as
// one that fails at once: the SDK logs it and goes on with its fall-backs.
//
// Main thread only.

namespace platform {
struct ServiceSettings;
class IAdmob;
class IAndroidDevice;
class IByteBrew;
class IFirebase;
class IMaxSdk;
class INativeHelper;
class INotificationService;
class IReviewService;
class ISolarEngine;
class IUmpConsent;
class IUpdateService;
}  // namespace platform

struct SdkServices {
    platform::INativeHelper* nativeHelper = nullptr;  // age signals, Wi-Fi settings, quality helper
    platform::IUmpConsent* consent = nullptr;
    platform::IAndroidDevice* device = nullptr;  // current activity, toasts, device readings
    platform::IFirebase* firebase = nullptr;
    platform::IAdmob* admob = nullptr;
    platform::IMaxSdk* max = nullptr;
    platform::IByteBrew* byteBrew = nullptr;
    platform::ISolarEngine* solarEngine = nullptr;
    platform::IReviewService* review = nullptr;
    platform::IUpdateService* update = nullptr;
    platform::INotificationService* notifications = nullptr;
    const platform::ServiceSettings* settings = nullptr;  // ad unit identifiers and keys

    static void Install(const SdkServices& services);
    static const SdkServices& Get();
    static void Clear();
};
