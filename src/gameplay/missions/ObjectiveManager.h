#pragma once
// ObjectiveManager: the gameplay scene's ordered chain of objectives. One per scene, published as `instance`
// on creation (cleared when it goes). Main thread only.
//
// The chain is `Objectives` (ObjectiveItem records) with, at the same index, each objective's scene object
// in `ObjectiveObject` (shown when its objective comes up; the pointer and the path aim at it). Per
// objective: assigned (panel shown, pointer on) -> counting (ObjectiveChecker reports through
// CheckObjectiveStatus, the countdown shows what is left) -> done (ObjectiveDone: the panel turns green,
// then the reward panel with Claim and Double_Claim) -> claimed (cash paid, the index advanced and saved as
// "Objective") -> the next one is assigned. An objective with speeches is talked through first with the
// speaker (Speak, one line per call); the first progress report after its last line sends its after-speech
// event once. After the last objective is claimed the chain starts over from the first (ResetAllObjectives).
// Level start, completion and the rating prompt go to the SDK facade when there is one.
//
// Rules that keep stored and scene data from breaking the chain:
// - A saved "Objective" outside the chain starts the chain at 0 (and says so in the log); every look-up of
//   the current objective and of its object checks the index, so a chain shorter than ObjectiveObject, or
//   the other way round, only leaves the missing entries out.
// - ObjectiveDone shows the done state and the reward panel only while the current objective is done, once
//   per objective: a door or a checker that starts it early (before the objective counted) changes nothing.
// - Claim and Double_Claim act only while the current objective is done, so an early reward panel can never
//   pay or skip an objective; a doubled claim pays once, whatever the order of the ad's close and a Claim.
// - While the reward panel is up under keyboard and mouse the pointer is free to click it; it is locked
//   again when the panel goes (unless a HUD panel that stops play is up).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveItem.h"
#include "gameplay/missions/ObjectiveType.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace MetroSandbox {

class ObjectiveChecker;

class ObjectiveManager : public engine::Component {
public:
    static engine::Ref<ObjectiveManager> instance;

    int CurrentObjectiveIndex = 0;
    std::vector<ObjectiveItem> Objectives;
    std::vector<engine::Ref<engine::GameObject>> ObjectiveObject;
    std::vector<engine::Ref<ObjectiveChecker>> objcheckers;  // every checker of the scene (they register)
    bool ResetObjectiveIndexOnStart = true;
    bool AssignObjectivesOnStart = true;

    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::Text> Text_Description;
    engine::Ref<engine::Image> Image_Icon;
    engine::Ref<engine::Text> Text_ObjectiveCountDown;
    engine::Ref<engine::GameObject> Panel_ObjectiveDone;
    engine::Ref<engine::Text> Text_ObjectiveDoneCoin;
    engine::Ref<engine::GameObject> Image_ObjectiveDoneCoin;
    // On the reward panel: the cash on offer ("+150"), filled when the panel comes up.
    engine::Ref<engine::Text> Text_RewardAmount;
    engine::Ref<NavmeshPathDraw> pathdraw;
    std::string Sprite_Tick = "shape/tick";

    static constexpr float kDoneDelay = 0.5f;  // seconds the green done state shows before the reward panel
    static constexpr const char* kClaimInterstitial = "Task_Complete";
    static constexpr const char* kDoubleRewardVideo = "Double_Reward_RV";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The current objective, or nullptr when the index is outside the chain.
    ObjectiveItem* Objective_Current();
    // The scene object of the current objective, or nullptr.
    engine::GameObject* CurrentObjectiveObject() const;

    // A progress report from a checker; true when it counted towards the current objective.
    bool CheckObjectiveStatus(const std::string& objectName, ObjectiveType type);
    // Shows and points at the current objective (logs the level start every time it is called).
    void AssignObjective();
    // The done state and the reward panel (see the rules above). `currentObjective` is not used. Others
    // start it as a routine of their own: host.StartCoroutine(manager->ObjectiveDone(nullptr)).
    engine::Routine ObjectiveDone(const ObjectiveItem* currentObjective);
    // Pays the current objective's cash and moves on; Double_Claim does it with twice the cash behind a
    // rewarded video (nothing happens without a completed video, and the panel stays up).
    void Claim();
    void Double_Claim();
    // One line of the current objective's conversation when `Name` is its speaker.
    void Speak(const std::string& Name);
    // Enables the target pointer and aims it at `assign` (nothing when either is missing); RemoveTarget
    // disables the pointer.
    void AssignTarget(engine::GameObject* assign);
    void RemoveTarget();
    void Refresh_Objective_Text();
    // Back to objective 0: counters, saved index, "CarMission", the checkers; every objective object hidden.
    void ResetAllObjectives();
    // On start at a saved index above 0: replays the completion event of the objective before it.
    void CallLastActions_FromLastObjective_OnStartingGame();

    // Every progress report received, counted or not, in order (the last kMaxReports), for tests and
    // diagnosis.
    struct Report {
        std::string objectName;
        ObjectiveType type;
    };
    static constexpr std::size_t kMaxReports = 256;
    const std::vector<Report>& reports() const { return reports_; }

    // A checker made after the manager (an enemy spawned later) joins `objcheckers`.
    void RegisterChecker(ObjectiveChecker& checker);
    // Whether the reward panel of the current objective is up.
    bool rewardPanelShown() const;

private:
    // The completion step shared by Claim and a completed Double_Claim.
    void ClaimReward(int coinMultiplier);
    void ShowRewardPanel(bool shown);
    static void SendSceneEvent(const std::string& objectName, const std::string& tag,
                               const std::string& eventName);
    static void LogLevel(int status, int levelNumber);
    void SetPathShown(bool shown);
    void SetObjectShown(std::size_t index, bool shown);

    int doneShownFor_ = -1;      // the index whose done state was shown (ObjectiveDone runs once for each)
    int startRecordedFor_ = -1;  // the index whose start went into the timeline
    bool cursorFreedForReward_ = false;
    std::vector<Report> reports_;
};

}  // namespace MetroSandbox
