// The ad event stream of whole runs on the simulated world, as the service log shows it: every payment a
// network reports reaches Firebase and SolarEngine exactly once, and events raised while Firebase is still
// starting arrive after it answers, in order, once.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartupWorld.h"

namespace {

using adstest::ServiceCall;
using adstest::StartupWorld;

// The networks' payment callbacks in the service log.
std::size_t NetworkPayments(const std::vector<ServiceCall>& calls) {
    std::size_t n = 0;
    for (const ServiceCall& c : calls) {
        const std::string call = c["call"];
        if (c["service"] == "admob" && (call == "onBannerPaid" || call == "onAdPaid")) ++n;
        if (c["service"] == "max" &&
            (call == "onBannerRevenuePaid" || call == "onMRecRevenuePaid" || call == "onAdRevenuePaid"))
            ++n;
    }
    return n;
}

// The Firebase ad events, "name:placement", in the order logged, with their times.
struct AdEvent {
    double t;
    std::string what;
};
std::vector<AdEvent> FirebaseAdEvents(const std::vector<ServiceCall>& calls) {
    std::vector<AdEvent> out;
    for (const ServiceCall& c : calls) {
        if (c["service"] != "firebase" || c["call"] != "logEvent") continue;
        const std::string name = c["args"]["name"];
        if (name != "AdRequest" && name != "ShowAdRequested" && name != "AdPaid" && name != "AdClick")
            continue;
        out.push_back(
            {c["t"].get<double>(), name + ":" + c["args"]["parameters"]["Placeholder"].get<std::string>()});
    }
    return out;
}

TEST(AdEventStream, EveryPaymentOfARunReachesFirebaseAndSolarEngineOnce) {
    // A second session: the launch app-open ad, then the menu with its banner.
    StartupWorld::Options options;
    options.previousSessions = 1;
    StartupWorld w(options);
    w.RunFor(60.0);
    const std::vector<ServiceCall> calls = w.Calls();
    const std::size_t payments = NetworkPayments(calls);
    EXPECT_GE(payments, 2u) << "the app-open ad and the menu banner were paid";
    std::size_t adPaid = 0;
    for (const AdEvent& e : FirebaseAdEvents(calls)) adPaid += e.what.rfind("AdPaid:", 0) == 0;
    EXPECT_EQ(adPaid, payments);
    EXPECT_EQ(w.Calls("solarengine", "trackAdImpression").size(), payments);
}

TEST(AdEventStream, EventsRaisedBeforeFirebaseAnswersArriveAfterItInOrderOnce) {
    StartupWorld::Options options;
    options.scenarioPatch = R"({"firebase": {"dependencyDelay": 60}})";
    StartupWorld w(options);
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "MainMenu"; }, 15.0)) << "the back-up hand-over";
    w.RunFor(10.0);
    EXPECT_TRUE(FirebaseAdEvents(w.Calls()).empty()) << "nothing goes to a Firebase that is still starting";
    EXPECT_FALSE(w.sdk().adDataList.empty());
    EXPECT_EQ(w.Calls("solarengine", "trackAdImpression").size(), 0u);

    w.RunFor(55.0);  // Firebase answers at 60 s
    const std::vector<AdEvent> events = FirebaseAdEvents(w.Calls());
    std::vector<std::string> names;
    for (const AdEvent& e : events) {
        EXPECT_GE(e.t, 60.0) << e.what;
        names.push_back(e.what);
    }
    // The first AdMob loads of the interstitial, the rewarded video and the rewarded interstitial (no request
    // placement yet: Default), then the menu banner's.
    EXPECT_EQ(names, (std::vector<std::string>{"AdRequest:Default", "AdRequest:Default", "AdRequest:Default",
                                               "AdRequest:Menu", "ShowAdRequested:Menu", "AdPaid:Menu"}));
    EXPECT_TRUE(w.sdk().adDataList.empty());
    EXPECT_EQ(w.Calls("solarengine", "trackAdImpression").size(), 1u);
}

}  // namespace
