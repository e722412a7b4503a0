#pragma once
// GooglePlayReviewManager: the store's in-app review prompt.
//
//   loadData() ......... preloads a review flow (the facade calls it when it opens): with the switch off,
//                        the warning "Cannot Show inApp Review its Disabled."; otherwise the review manager
//                        is created and a review ticket requested; an error is logged with its name and
//                        leaves no ticket
//   ShowRateUsDialog() . launches the prompt with the ticket: app-open ads are paused, their release is due
//                        8 s later, and true is answered; without a ticket (none loaded, or already used)
//                        false and the warning about it, and the pause stays until the next return to the
//                        game releases it
//   the launch ......... "inAppReviewDialogShown" (and one more 8-second pause of app-open ads) or
//                        "inAppReviewDialogFailed" with the error's name; either way the ticket is used up
//                        and no new one is loaded in this process
//
// The review counts as given ("userhasreviewed" = 1, the rating dialog is never offered again) only when a
// launch succeeded: a flow that failed or never had a ticket leaves it unrecorded.
//
// A scene component in the splash scene; Instance() is the first one registered (or found in the loaded
// scenes). Answers of the review service arrive on the main thread. Main thread only.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/store/IReviewService.h"

class GooglePlayReviewManager : public engine::Component {
public:
    static constexpr const char* kPlace = "GooglePlayReviewManager";
    // Seconds after a launch at which app-open ads are released again.
    static constexpr float kOpenAdReleaseSeconds = 8.0f;

    static GooglePlayReviewManager* Instance();

    // A loaded review flow, usable once.
    std::optional<platform::PlayReviewInfo> playReviewInfo;
    // Created when a review flow is loaded (the installed review service); null before.
    platform::IReviewService* reviewManager = nullptr;
    bool EnableInAppReview = false;
    int ReviewDialogType = 2;

    void Awake() override;
    void OnDestroy() override;

    void loadData();
    bool ShowRateUsDialog();

    // A review request is on its way (loadData was called and has not been answered).
    bool isLoading() const { return loading_; }

private:
    void OnReviewFlowLoaded(const std::optional<platform::PlayReviewInfo>& info,
                            platform::ReviewErrorCode error);
    void LaunchReviewFlow(platform::PlayReviewInfo ticket);
    void OnReviewFlowLaunched(platform::ReviewErrorCode error);

    static engine::Ref<GooglePlayReviewManager> instance_;
    bool loading_ = false;
};
