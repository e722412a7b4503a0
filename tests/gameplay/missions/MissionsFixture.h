#pragma once
// The player rig on flat ground with a three-objective chain, started. Frames of 1/64 s keep times exact.
//   0  Count "Key" x1, 100 cash, spoken first by "Guide" (two lines); after the speech the "Gate" object gets
//      "Open", and when it is claimed "Close"
//   1  Go "Harbour" x2, no cash
//   2  Kill "Gang" x2, 50 cash
// Each objective's object is "Marker<i>" (starts hidden). Rewarded videos are answered by the fixture:
// `adOutcome` says how, and Pending keeps the completion action until AnswerPendingAd().

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/TargetPointer.h"
#include "gameplay/missions/ObjectiveItem.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveTimeline.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"

namespace ruzo::test {

// Records the scene events it receives.
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> received;
    void Awake() override {
        for (const char* event : {"Open", "Close"})
            RegisterMessage(event, [this, event] { received.emplace_back(event); });
    }
};

enum class AdOutcome { Completed, Failed, Skipped, Pending };

class MissionsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    static std::vector<MetroSandbox::ObjectiveItem> Chain() {
        using MetroSandbox::ObjectiveType;
        auto item = [](ObjectiveType type, std::string related, int amount, int coins, std::string title) {
            MetroSandbox::ObjectiveItem o;
            o.ObjectiveType = type;
            o.RelatedObjectName = std::move(related);
            o.R_ObjectiveAmount = o.ObjectiveAmount = amount;
            o.CoinAmount = coins;
            o.Title = title;
            o.Description = title + "!";
            o.isHideObject = true;
            return o;
        };
        std::vector<MetroSandbox::ObjectiveItem> chain = {
            item(ObjectiveType::Count, "Key", 1, 100, "Key"),
            item(ObjectiveType::Go, "Harbour", 2, 0, "Harbour"),
            item(ObjectiveType::Kill, "Gang", 2, 50, "Gang"),
        };
        chain[0].Speecher = "Guide";
        chain[0].Speeches = {"First line.", "Second line."};
        chain[0].ObjectNameForTriggerAfterSpeechBeforeMission = "Gate";
        chain[0].EventNameForTriggerAfterSpeechBeforeMission = "Open";
        chain[0].ObjectNameForTrigger = "Gate";
        chain[0].EventNameForTrigger = "Close";
        return chain;
    }

    // `prepare` runs inside the construction batch, before anything awakes (stored values, options).
    explicit MissionsTest(std::function<void(MetroSandbox::ObjectiveManager&)> prepare = {}) : gw(kFrame) {
        gw.Ground();
        MetroSandbox::ObjectiveTimeline::Clear();
        {
            engine::Engine::ConstructionScope batch;
            rig = gw.BuildPlayer();
            manager = rig.objectives.get();
            manager->Objectives = Chain();
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* marker = gw.world.Create("Marker" + std::to_string(i));
                marker->transform().SetPosition({static_cast<float>(i) * 10.0f, 0.0f, 20.0f});
                marker->SetActive(false);
                markers.emplace_back(marker);
                manager->ObjectiveObject.emplace_back(marker);
            }
            gate = gw.world.Create("Gate")->AddComponent<EventRecorder>();
            if (prepare) prepare(*manager);
        }
        MetroSandbox::SetRewardedVideoHandler(
            [this](const std::string& placement, std::function<void()> done) {
                adRequests.push_back(placement);
                if (adOutcome == AdOutcome::Completed) done();
                if (adOutcome == AdOutcome::Pending) pendingAd = std::move(done);
            });
        gw.world.Step(2);
    }
    ~MissionsTest() override { MetroSandbox::SetRewardedVideoHandler(nullptr); }

    void AnswerPendingAd() {
        if (auto done = std::move(pendingAd)) done();
    }
    int Cash() const { return rig.hero->Coin; }
    MetroSandbox::TargetPointer* Pointer() const { return MetroSandbox::TargetPointer::Instance.get(); }
    bool RewardShown() const { return manager->rewardPanelShown(); }
    std::vector<std::string> TimelineEvents() const {
        std::vector<std::string> out;
        for (const auto& e : MetroSandbox::ObjectiveTimeline::Entries())
            out.push_back(e.event + std::to_string(e.level));
        return out;
    }

    GameplayWorld gw;
    MetroSandbox::PlayerRig rig;
    MetroSandbox::ObjectiveManager* manager = nullptr;
    std::vector<engine::Ref<engine::GameObject>> markers;
    EventRecorder* gate = nullptr;
    AdOutcome adOutcome = AdOutcome::Completed;
    std::vector<std::string> adRequests;
    std::function<void()> pendingAd;
};

}  // namespace ruzo::test
