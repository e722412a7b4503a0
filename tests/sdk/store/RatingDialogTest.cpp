// The custom rating dialog as the splash scene builds it: the layout for the screen and dialog type, and the
// outcomes of both dialog types operated with the mouse through the engine's event system.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "sdk/store/RateUsDialogBuilder.h"

namespace storetest {
namespace {

using engine::ScreenOrientation;

// Opens the rating dialog, clicks its buttons and reads the resulting events, the stored review
// value and the store-prompt flag. A click travels from the centre of an object's rectangle
// through the scripted mouse and the UI system to the button, so the dialog must be active and
// laid out by a Step first. The SDK object owns the dialog; root is only a borrowed pointer to it.
// Parts are found by path, such as LandscapeDialogType1/Panel/Star3, so renaming an object in the
// builder breaks these tests.
class RatingDialog : public ::testing::Test {
protected:
    // In-app review has to be on, because the level rule refuses to open the dialog while it is
    // disabled.
    RatingDialog() {
        w.reviewManager->EnableInAppReview = true;
        w.sdk->RateUsDialog = RateUsDialogBuilder::Build(w.world.scene(), *w.sdkObject);
        root = w.sdk->RateUsDialog.get();
    }

    // Opens the dialog as the level rule does and lays it out.
    void Open(int dialogType) {
        // The type is set before the dialog is shown because activation picks the layout. The
        // required level and the level passed are both 3, since the rule wants an exact match.
        w.reviewManager->ReviewDialogType = dialogType;
        w.sdk->UserReviewLevelNo = 3;
        ASSERT_TRUE(w.sdk->ShowRateUsDialog(3));
        w.world.Step();
    }
    // A missing path records a failure and falls back to the root object, so the test reports the
    // path instead of dereferencing null.
    engine::GameObject& Find(const std::string& path) {
        engine::Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t != nullptr ? t->gameObject() : *root;
    }
    // Uses activeInHierarchy, so stars in a hidden layout or a closed dialog count as zero. Read
    // it only while the dialog is open.
    int FilledStars(const std::string& layout) {
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (Find(layout + "/Panel/Star" + std::to_string(i) + "/Filled").activeInHierarchy()) ++shown;
        return shown;
    }
    // One button has two roles, and its caption tells which: "Not Now" before a star is chosen,
    // "Submit" after.
    std::string LowerButtonText(const std::string& layout) {
        return Find(layout + "/Panel/NotNowBtn/Text").GetComponent<engine::Text>()->text;
    }
    int Reviewed() { return w.sdk->getUserReviewValue(); }

    StoreWorld w;
    engine::GameObject* root = nullptr;
};

// The last row covers the fallbacks: AutoRotation gets a landscape layout, and type 7 gets the
// type 2 dialog.
TEST_F(RatingDialog, ShowsTheLayoutForTheScreenAndTheDialogType) {
    struct Case {
        ScreenOrientation orientation;
        int type;
        const char* layout;
    };
    const Case cases[] = {
        {ScreenOrientation::LandscapeLeft, 1, "LandscapeDialogType1"},
        {ScreenOrientation::LandscapeRight, 1, "LandscapeDialogType1"},
        {ScreenOrientation::Portrait, 1, "PortraitDialogType1"},
        {ScreenOrientation::PortraitUpsideDown, 2, "PortraitDialogType2"},
        {ScreenOrientation::LandscapeLeft, 2, "LandscapeDialogType2"},
        {ScreenOrientation::AutoRotation, 7, "LandscapeDialogType2"},
    };
    const char* layouts[] = {"LandscapeDialogType1", "PortraitDialogType1", "LandscapeDialogType2",
                             "PortraitDialogType2"};
    for (const Case& c : cases) {
        engine::Screen::SetOrientation(c.orientation);
        w.reviewManager->ReviewDialogType = c.type;
        // Activates the object directly, without the level rule. The layout is chosen during
        // activation, so orientation and type must be set first and no Step is needed.
        root->SetActive(true);
        // All four layouts are checked, so a second one left active would fail too.
        for (const char* layout : layouts)
            EXPECT_EQ(Find(layout).activeSelf(), std::string(layout) == c.layout)
                << c.layout << " / " << layout;
        // Switched off so that the next row's SetActive(true) is a real activation and chooses the
        // layout afresh.
        root->SetActive(false);
    }
}

// The border lies between 3 and 4 stars. A bad rating records 1 whatever the number of stars, as
// the row with 3 shows.
TEST_F(RatingDialog, StarsAndTheLowerButtonDecideWhatIsRecorded) {
    struct Case {
        int stars;  // 0: the lower button without choosing a star
        std::vector<std::string> events;
        int recorded;
        bool storePrompt;
    };
    const Case cases[] = {
        {0, {}, 0, false},
        {1, {"UserRatedInGame", "BadRatingGiven"}, 1, false},
        {3, {"UserRatedInGame", "BadRatingGiven"}, 1, false},
        // A good rating goes on to the store; it counts as a review once the store's prompt was launched.
        {4, {"UserRatedInGame", "GoodRatingGiven"}, 0, true},
        {5, {"UserRatedInGame", "GoodRatingGiven"}, 0, true},
    };
    const std::string layout = "LandscapeDialogType1";
    for (const Case& c : cases) {
        // Without this reset the 1 recorded by a bad rating would make the level rule refuse the
        // next Open. The flag and the event list are cleared so that the row sees only its own
        // results.
        w.sdk->setUserReviewValue(0);
        w.sdk->flg_openGoogleReviewDialog = false;
        w.firebase.events.clear();
        Open(1);
        // Reopening must forget the earlier choice: the row for 3 stars starts from zero although
        // the row before it chose one.
        EXPECT_EQ(FilledStars(layout), 0) << c.stars;
        EXPECT_EQ(LowerButtonText(layout), "Not Now") << c.stars;
        if (c.stars > 0) {
            w.ClickOn(Find(layout + "/Panel/Star" + std::to_string(c.stars)));
            EXPECT_EQ(FilledStars(layout), c.stars);
            EXPECT_EQ(LowerButtonText(layout), "Submit");
        }
        w.ClickOn(Find(layout + "/Panel/NotNowBtn"));
        EXPECT_FALSE(root->activeSelf()) << c.stars;
        EXPECT_EQ(w.Events(), c.events) << c.stars;
        EXPECT_EQ(Reviewed(), c.recorded) << c.stars;
        EXPECT_EQ(w.sdk->flg_openGoogleReviewDialog, c.storePrompt) << c.stars;
    }

    // Choosing again replaces the count; the close button leaves without a rating.
    w.sdk->setUserReviewValue(0);
    w.firebase.events.clear();
    Open(1);
    // Five stars and then two must leave two filled, so a later choice also empties stars.
    w.ClickOn(Find(layout + "/Panel/Star5"));
    w.ClickOn(Find(layout + "/Panel/Star2"));
    EXPECT_EQ(FilledStars(layout), 2);
    w.ClickOn(Find(layout + "/Panel/CloseBtn"));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(w.Events().empty());
    EXPECT_EQ(Reviewed(), 0);

    // A click lands only while the dialog is up: the closed dialog takes no clicks.
    w.world.Step();
    w.ClickOn(Find(layout + "/Panel/Star4"));
    EXPECT_TRUE(w.Events().empty());
}

// Type 2 has no stars: its review button goes straight to the store. The review value stays 0
// because the store's prompt has only been asked for, not launched.
TEST_F(RatingDialog, TheReviewRequestGoesToTheStoreOrIsCancelled) {
    const std::string layout = "LandscapeDialogType2";
    Open(2);
    w.ClickOn(Find(layout + "/Panel/ReviewButton"));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"UserRatedInGame"}));
    EXPECT_TRUE(w.sdk->flg_openGoogleReviewDialog);
    EXPECT_EQ(Reviewed(), 0);

    // Both buttons must count as a cancel. Each closes the dialog, so it is opened again for the
    // second.
    for (const char* button : {"NotNowBtn", "CloseBtn"}) {
        w.firebase.events.clear();
        w.sdk->flg_openGoogleReviewDialog = false;
        Open(2);
        w.ClickOn(Find(layout + "/Panel/" + button));
        EXPECT_FALSE(root->activeSelf()) << button;
        EXPECT_EQ(w.Events(), (std::vector<std::string>{"UserCancelledRating"})) << button;
        EXPECT_FALSE(w.sdk->flg_openGoogleReviewDialog) << button;
    }
}

}  // namespace
}  // namespace storetest
